// Elaboration in process: a design file analysed with the installed
// libraries, its top unit elaborated, and the design units' texts, the
// transcript and the log (notes included) collected for the checks.
#ifndef TARNVEL_TESTS_ELAB_FIXTURE_H
#define TARNVEL_TESTS_ELAB_FIXTURE_H

#include "front_end_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "run_program.h"
#include "driver/compile.h"
#include "report/compile_exit.h"
#include "driver/library_load.h"
#include "driver/window.h"
#include "driver/options.h"
#include "io/io.h"
#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/sema/typecheck.h"

namespace elab_test {

struct unit_text_t {
    std::string name;
    std::string interface_text;
    std::string body;
};

std::string buffer_text(const text_buffer_t *buffer);

struct elab_result_t {
    int exit_code = -1; // -1: elaboration ran to its end
    std::vector<unit_text_t> units; // unit list order: the top unit first
    std::vector<unit_text_t> ungrouped;
    std::string transcript;
    std::string log;
    std::string symbol_file;

    const unit_text_t *unit(const std::string &name) const
    {
        for (const unit_text_t &u : units)
            if (u.name == name)
                return &u;
        return nullptr;
    }
};

class Elaboration : public vhdl_test::FrontEnd {
protected:
    void SetUp() override
    {
        vhdl_test::FrontEnd::SetUp();
        // The flow's transcript takes the same lines: kept short as well.
        free_transcript();
        elaborate_reset();
        elab().settings = elab_settings_t{};
    }
    void TearDown() override
    {
        front().elaboration_started = 0;
        elaborate_reset();
        elab().settings = elab_settings_t{};
        output_kind = 0;
        diagnostics_set_log_file(nullptr);
        vhdl_test::FrontEnd::TearDown();
        free_transcript();
    }

    // Analyses the file (a fixture name under tests/data/elab, or a path)
    // and elaborates its last entity or the one named.
    elab_result_t elaborate_file(const std::string &fixture, int kind = OUTPUT_TESTA, const char *top = nullptr,
                                 int generator_style = 0, bool symbol_file = false)
    {
        elab_result_t r;
        // A fixture is compiled from a copy under a temporary directory, so
        // that the file name in its messages (and where their lines wrap)
        // does not depend on where the checkout lies.
        temp_dir_t copy;
        std::string path = fixture;
        if (fixture[0] != '/') {
            path = copy.file(fixture.substr(fixture.rfind('/') + 1));
            write_file(path, read_file(std::string(TV_TEST_DATA) + "/elab/" + fixture));
        }
        std::string program = TVVHDL_PATH;
        std::string libraries = program.substr(0, program.rfind('/')) + "/vhdl_lib";
        std::free(front().library_directory);
        front().library_directory = dup_string(libraries.c_str());
        char *argv[] = {const_cast<char *>("tvvhdl"), const_cast<char *>(path.c_str()), nullptr};
        compile_options_t o;
        compile_options_defaults(&o);
        o.first_file_index = 1;
        o.last_file_index = 1;
        o.analyze_only = 0;
        if (top)
            o.top_entity = dup_string(top);
        FILE *log = std::tmpfile();
        diagnostics_set_log_file(log);
        FILE *xsf = symbol_file ? std::tmpfile() : nullptr;
        output_kind = kind;
        set_generator_options(generator_style, 0, 0, 0, 0);
        set_port_driver_option(kind == OUTPUT_XNF || kind == OUTPUT_TESTA);
        // Analysis first, as in a compile of its own.
        front().elaboration_started = 0;
        try {
            init_pseudo_types();
            mark_phase_start();
            analyze_sources(argv, front().library_directory, &o);
            // As the compile does: what is lowered from here on (the
            // design units' scripts too) belongs to elaboration, not to
            // analysis: values of declarations are then computed in
            // elaboration's order.
            front().elaboration_started = 1;
            top_unit_t unit = select_top_unit(&o);
            list_t *packages = static_cast<list_t *>(unit.packages);
            list_for_each(packages,
                          [](void *package) { elaborate_package(static_cast<vhdl_symbol_t *>(package)); });
            list_destroy(packages);
            elaborate_design(find_entity_aspect(unit.entity, unit.architecture), unit.configuration, xsf,
                             unit.name, 2);
            std::free(unit.name);
        } catch (const compile_exit_t &e) {
            r.exit_code = e.code;
            lex_pop_all();
        }
        for (design_unit_t *u = elab().unit_list; u; u = u->next)
            r.units.push_back({u->model_name, buffer_text(u->interface_text), buffer_text(u->body_text)});
        for (design_unit_t *u = elab().ungroup_list; u; u = u->next)
            r.ungrouped.push_back({u->model_name, buffer_text(u->interface_text), buffer_text(u->body_text)});
        r.transcript = vhdl_test::transcript_text();
        std::fflush(log);
        std::rewind(log);
        for (int c; (c = std::fgetc(log)) != EOF;)
            r.log += (char)c;
        diagnostics_set_log_file(nullptr);
        std::fclose(log);
        if (xsf) {
            std::rewind(xsf);
            for (int c; (c = std::fgetc(xsf)) != EOF;)
                r.symbol_file += (char)c;
            std::fclose(xsf);
        }
        std::free(o.top_entity);
        o.top_entity = nullptr;
        return r;
    }

    // Writes the text as a temporary design file and elaborates it.
    elab_result_t elaborate_text(const std::string &text, int kind = OUTPUT_TESTA, int generator_style = 0)
    {
        temp_dir_t dir;
        std::string path = dir.file("t.vhd");
        write_file(path, text);
        return elaborate_file(path, kind, nullptr, generator_style);
    }
};

// The lines of a text that begin with the prefix, in order.
std::vector<std::string> lines_starting(const std::string &text, const std::string &prefix);

int count_of(const std::string &text, const std::string &what);

} // namespace elab_test

#endif
