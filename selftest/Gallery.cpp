/*
 * Builds the gallery page as one string in memory and leaves writing it to the caller. Groups and
 * names keep the order they are given in, and the image links are relative, so the page shows its
 * pictures only when it lies beside the PNGs.
 */
#include "selftest/Gallery.h"

#include <sstream>

namespace selftest {

std::string galleryPage(const std::vector<GalleryGroup>& gallery) {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Self-test fixtures</title>\n<style>\n"
            "body { background: #111; color: #ddd; font-family: sans-serif; margin: 24px; }\n"
            "section { display: flex; flex-wrap: wrap; gap: 16px; }\n"
            "figure { margin: 0; }\n"
            "img { display: block; width: 512px; height: 256px; image-rendering: pixelated; outline: 1px solid #444; }\n"
            "figcaption { font-family: monospace; padding-top: 4px; }\n"
            "</style>\n</head>\n<body>\n<h1>Self-test fixtures</h1>\n";
    for (const GalleryGroup& group : gallery) {
        // Without this, a group that produced no fixture would show as a heading over an empty
        // section.
        if (group.fixtures.empty()) continue;
        page << "<h2>" << group.title << "</h2>\n<section>\n";
        for (const std::string& name : group.fixtures) {
            page << "<figure><img src=\"" << name << "@4x.png\" alt=\"" << name << "\"><figcaption>" << name
                 << "</figcaption></figure>\n";
        }
        page << "</section>\n";
    }
    page << "</body>\n</html>\n";
    return page.str();
}

}  // namespace selftest
