#pragma once

// Running an installed program over files that the writer tests produce (written into a TempFolder): a search
// of PATH, and the program's output.

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Tyx::Testing {

/// True when the program is an executable file in one of PATH's folders.
inline bool isInstalled (const std::string& program)
{
    const char* path = std::getenv ("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size ())
    {
        size_t end = folders.find (':', start);
        if (end == std::string::npos)
            end = folders.size ();
        const std::string candidate = folders.substr (start, end - start) + "/" + program;
        if (end > start && access (candidate.c_str (), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

/// The text as one word of a shell command line: in single quotes, each quote in it closed, escaped, reopened.
inline std::string shellQuoted (const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return out + "'";
}

/// Runs a shell command line; answers its exit status and hands back what it wrote to both output streams.
inline int runCommand (const std::string& command, std::string& output)
{
    output.clear ();
    FILE* pipe = popen ((command + " 2>&1").c_str (), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> block;
    size_t count;
    while ((count = std::fread (block.data (), 1, block.size (), pipe)) > 0)
        output.append (block.data (), count);
    const int status = pclose (pipe);
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

} // namespace Tyx::Testing
