// Stands in for gradix-xls-reader: what it does is told by the workbook's file name.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    const std::string name = argc > 1 ? argv[1] : "";
    const auto has = [&](const char *word) { return name.find(word) != std::string::npos; };
    if (has("crash"))
        std::abort();
    if (has("hang"))
        std::this_thread::sleep_for(std::chrono::minutes(1));
    if (has("garbage")) {
        std::fputs(R"({"cells": [[0, 1, "t", "before the first row"]]})", stdout);
        return 0;
    }
    if (has("refused")) {
        std::fputs(R"({"error": -2})", stdout);
        return 3;
    }
    return 7;
}
