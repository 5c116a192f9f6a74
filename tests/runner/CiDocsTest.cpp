// The CI configurations in docs/ci.md are YAML a CI system takes, and run what the docs say. The
// tests in tests/ci run them with the CI systems' own tools.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::string> blocks(const std::string& text, const std::string& language) {
    std::vector<std::string> found;
    const std::string opening = "```" + language + "\n";
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at)) {
        at += opening.size();
        const size_t end = text.find("```", at);
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

// Every text in the document, keys and values.
void texts(const YAML::Node& node, std::vector<std::string>& into) {
    if (node.IsScalar()) into.push_back(node.Scalar());
    if (node.IsSequence()) {
        for (const YAML::Node& item : node) texts(item, into);
    }
    if (node.IsMap()) {
        for (const auto& entry : node) {
            texts(entry.first, into);
            texts(entry.second, into);
        }
    }
}

bool anyContains(const std::vector<std::string>& all, const std::string& part) {
    return std::any_of(all.begin(), all.end(), [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

TEST(CiDocs, ConfigurationsAreYamlThatRunTheShardsAndMergeThem) {
    std::ifstream in("docs/ci.md");
    const std::string doc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string> yaml = blocks(doc, "yaml");
    ASSERT_EQ(yaml.size(), 2u);
    std::vector<std::string> matrix, gitlab;
    texts(YAML::Load(yaml[0]), matrix);
    texts(YAML::Load(yaml[1]), gitlab);
    EXPECT_TRUE(anyContains(matrix, "--run scenarios --shard ${{ matrix.shard }}/4 --out results --junit results/junit.xml"));
    EXPECT_TRUE(YAML::Load(yaml[0])["on"]) << "a workflow without on: never runs";
    EXPECT_EQ(YAML::Load(yaml[0])["jobs"]["scenarios"]["strategy"]["matrix"]["shard"].size(), 4u);
    const YAML::Node merging = YAML::Load(yaml[0])["jobs"]["report"];
    EXPECT_EQ(merging["needs"].as<std::string>(), "scenarios");
    EXPECT_EQ(YAML::Load(yaml[0])["jobs"]["scenarios"]["needs"].as<std::string>(), "build") << "built once";
    std::vector<std::string> mergingTexts;
    texts(merging, mergingTexts);
    EXPECT_TRUE(anyContains(mergingTexts, "--merge merged --shards 4 shards/scenario-results-*"));
    EXPECT_TRUE(anyContains(mergingTexts, "scenario-results-*")) << "the shards' folders downloaded";
    EXPECT_TRUE(anyContains(gitlab, "--run scenarios --shard auto --out shard-$CI_NODE_INDEX --junit shard-$CI_NODE_INDEX/junit.xml"));
    EXPECT_EQ(YAML::Load(yaml[1])["scenarios"]["parallel"].as<int>(), 4);
    const YAML::Node gitlabMerging = YAML::Load(yaml[1])["scenario-report"];
    EXPECT_EQ(gitlabMerging["needs"][0].as<std::string>(), "scenarios");
    EXPECT_EQ(gitlabMerging["script"][0].as<std::string>(), "scripts/run --merge merged --shards 4 shard-*");
    const std::vector<std::string> cmake = blocks(doc, "cmake");
    ASSERT_EQ(cmake.size(), 1u);
    EXPECT_NE(cmake[0].find("varnel-simulator --run scenarios --shard ${shard}/4"), std::string::npos);
}

}  // namespace
