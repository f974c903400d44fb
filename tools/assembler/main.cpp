// kelassemble strings|windows <out> <fragment>...
//
// strings: every "Row" of every fragment workbook (first cell the key, second
//          the text) goes into one workbook, in fragment order; the header
//          row "key" is written once; a key given twice is an error.
// windows: every "window" element of every fragment "windows" list goes into
//          one list, in fragment order; a file named twice is an error.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <pugixml.hpp>

namespace {

int Fail(const std::string& text) {
    std::fprintf(stderr, "kelassemble: %s\n", text.c_str());
    return 1;
}

std::string CellText(pugi::xml_node row, int index) {
    int column = 0;
    for (pugi::xml_node cell = row.child("Cell"); cell; cell = cell.next_sibling("Cell"), ++column) {
        if (column == index) return cell.child("Data").child_value();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "strings") != 0 && std::strcmp(argv[1], "windows") != 0)) {
        std::fprintf(stderr, "usage: kelassemble strings|windows <out> <fragment>...\n");
        return 2;
    }
    const bool strings = std::strcmp(argv[1], "strings") == 0;
    pugi::xml_document out;
    pugi::xml_node decl = out.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node target;
    if (strings) {
        pugi::xml_node sheet = out.append_child("Workbook").append_child("Worksheet");
        sheet.append_attribute("Name") = "texts";
        target = sheet.append_child("Table");
        pugi::xml_node header = target.append_child("Row");
        header.append_child("Cell").append_child("Data").text() = "key";
        header.append_child("Cell").append_child("Data").text() = "text";
    } else {
        target = out.append_child("windows");
    }
    std::set<std::string> seen;
    for (int i = 3; i < argc; ++i) {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_file(argv[i]);
        if (!parsed) return Fail(std::string(argv[i]) + ": " + parsed.description());
        if (strings) {
            for (pugi::xpath_node found : doc.select_nodes("//Row")) {
                pugi::xml_node row = found.node();
                const std::string key = CellText(row, 0);
                if (key == "key") continue;
                if (key.empty()) return Fail(std::string(argv[i]) + ": a row without a key");
                if (!seen.insert(key).second) return Fail(std::string(argv[i]) + ": the text key \"" + key + "\" is given twice");
                target.append_copy(row);
            }
        } else {
            for (pugi::xml_node window : doc.child("windows").children("window")) {
                const std::string file = window.attribute("file").as_string();
                if (!seen.insert(file).second) return Fail(std::string(argv[i]) + ": the window \"" + file + "\" is listed twice");
                target.append_copy(window);
            }
        }
    }
    if (!out.save_file(argv[2], "  ", pugi::format_default, pugi::encoding_utf8)) return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
