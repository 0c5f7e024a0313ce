// A private copy of the built program's library directory, and compiles
// run on it.
#ifndef TARNVEL_TESTS_COMPILED_LIB_LIBRARY_COPY_H
#define TARNVEL_TESTS_COMPILED_LIB_LIBRARY_COPY_H

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "run_program.h"

// A library directory of its own: the shipped sources and, where asked, the
// shipped compiled-only files, but no compiled file of a built-in source.
struct library_copy_t {
    temp_dir_t dir;
    std::string lib;
    explicit library_copy_t(bool compiled_only_files = true)
    {
        lib = dir.file("lib");
        mkdir(lib.c_str(), 0755);
        std::string from = program_dir() + "/vhdl_lib";
        DIR *d = opendir(from.c_str());
        if (!d)
            return;
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            bool source = name.size() > 4 && name.substr(name.size() - 4) == ".vhd";
            bool shipped_compiled = name == "num_std.tv0" || name == "num_bit.tv0";
            if (source || (compiled_only_files && shipped_compiled))
                write_file(lib + "/" + name, read_file(from + "/" + name));
        }
        closedir(d);
    }
    std::string at(const std::string &name) const { return lib + "/" + name; }
    run_result_t compile(const std::string &file, bool analyse_only = true) const
    {
        std::vector<std::string> args = {"-f", "testa"};
        if (analyse_only)
            args.push_back("-a");
        args.push_back(file);
        return run_tvvhdl(args, dir.path, {"TARNVEL_LIB=" + lib});
    }
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        DIR *d = opendir(lib.c_str());
        while (dirent *e = d ? readdir(d) : nullptr) {
            std::string name = e->d_name;
            if (name.find(".tv0.") != std::string::npos)
                names.push_back(name);
        }
        if (d)
            closedir(d);
        return names;
    }
};

#endif
