#include "web/lab/MapLabels.h"

#include "mesh/LabelPlacement.h"

#include <cstdio>
#include <sstream>
#include <vector>

std::string placeMapLabels(const std::string& request) {
    std::istringstream in(request);
    double width = 0, height = 0, gap = 0;
    if (!(in >> width >> height >> gap)) return {};
    std::vector<label_placement::Label> labels;
    label_placement::Label label;
    while (in >> label.mark.left >> label.mark.top >> label.mark.width >> label.mark.height >> label.width >> label.height >>
           label.rank) {
        labels.push_back(label);
    }
    const auto placed = label_placement::placeLabels(labels, {}, {0, 0, width, height}, gap);
    std::string answer;
    for (const auto& box : placed) {
        char line[64] = "-";
        if (box) std::snprintf(line, sizeof line, "%.1f %.1f", box->left, box->top);
        answer += std::string(line) + '\n';
    }
    return answer;
}
