#!/usr/bin/env python3
"""Checks a JUnit file of --run: well-formed XML whose counts (tests, failures, skipped) agree with
its test cases, in the shape Jenkins' JUnit schema allows (its elements, and their attributes).
Usage: check_junit.py FILE TESTS FAILURES"""
import sys
import xml.etree.ElementTree as ElementTree


# Each element's attributes in Jenkins' schema (xunit-plugin's junit-10.xsd), required ones first.
SHAPE = {
    "testsuites": ([], {"name", "time", "tests", "failures", "errors"}),
    "testsuite": (["name", "tests", "failures", "errors"],
                  {"group", "time", "skipped", "timestamp", "hostname", "id", "package", "file", "log", "url"}),
    "testcase": (["name"], {"time", "classname", "group"}),
    "failure": ([], {"type", "message"}),
    "error": ([], {"type", "message"}),
    "skipped": ([], {"type", "message"}),
    "system-out": ([], set()),
    "system-err": ([], set()),
}


def shape_problems(element):
    if element.tag not in SHAPE:
        return [f"<{element.tag}> is no element of Jenkins' JUnit schema"]
    required, optional = SHAPE[element.tag]
    problems = [f"<{element.tag}> lacks {name}=" for name in required if name not in element.attrib]
    problems += [f"<{element.tag}> has {name}=, which Jenkins' JUnit schema does not allow there"
                 for name in element.attrib if name not in required and name not in optional]
    for child in element:
        problems += shape_problems(child)
    return problems


def main():
    path, tests, failures = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    root = ElementTree.parse(path).getroot()
    cases = root.findall("./testsuite/testcase")
    failed = [case for case in cases if case.find("failure") is not None]
    skipped = [case for case in cases if case.find("skipped") is not None]
    problems = []
    if root.tag != "testsuites":
        problems.append(f"root element is {root.tag}")
    for element in [root, root.find("testsuite")]:
        if int(element.get("tests")) != len(cases) or int(element.get("failures")) != len(failed):
            problems.append(f"{element.tag} counts {element.get('tests')}/{element.get('failures')} "
                            f"but holds {len(cases)}/{len(failed)}")
    if int(root.find("testsuite").get("skipped", "0")) != len(skipped):
        problems.append(f"testsuite counts {root.find('testsuite').get('skipped', '0')} skipped but holds {len(skipped)}")
    problems += sorted(set(shape_problems(root)))
    if (len(cases), len(failed)) != (tests, failures):
        problems.append(f"{len(cases)} cases with {len(failed)} failures, expected {tests} with {failures}")
    for case in cases:
        float(case.get("time"))
        if not case.get("name"):
            problems.append("a test case without a name")
    for case in failed:
        if not case.find("failure").get("message"):
            problems.append(f"{case.get('name')}: failure without a message")
    for problem in problems:
        print(problem)
    print("junit well-formed" if not problems else f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
