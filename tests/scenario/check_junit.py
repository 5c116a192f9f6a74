#!/usr/bin/env python3
"""Checks a JUnit file of --run: well-formed XML whose counts (tests, failures, skipped) agree with
its test cases.
Usage: check_junit.py FILE TESTS FAILURES"""
import sys
import xml.etree.ElementTree as ElementTree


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
        if int(element.get("skipped", "0")) != len(skipped):
            problems.append(f"{element.tag} counts {element.get('skipped', '0')} skipped but holds {len(skipped)}")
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
