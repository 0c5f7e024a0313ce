// The front end's message wrappers over the numbered diagnostics.
#include "vhdl/ir/messages.h"

#include <pthread.h>

#include <cstdint>
#include <cstdlib>

#include "vhdl/ir/tree.h"

source_location_t vhdl_location(const vhdl_node_t *node)
{
    if (node == nullptr)
        return no_location;
    return {node_file(node) != nullptr ? node_file(node) : "", node->line};
}

void vhdl_error(message_number<0> number, const vhdl_node_t *at) { report_numbered_error(0, number, at); }
void vhdl_error_s(message_number<1> number, const char *text, const vhdl_node_t *at)
{
    report_numbered_error_s(0, number, text, at);
}
void vhdl_error_ss(message_number<2> number, const char *a, const char *b, const vhdl_node_t *at)
{
    report_numbered_error_ss(0, number, a, b, at);
}

void vhdl_fatal(message_number<0> number, const vhdl_node_t *at)
{
    report_fatal_error(0, number, at);
    // The fatal reporters end the compile; nothing may continue past them.
    abort();
}

void vhdl_fatal_s(message_number<1> number, const char *text, const vhdl_node_t *at)
{
    report_fatal_error_s(0, number, text, at);
    abort();
}

namespace {

// The lowest stack address a walk may reach on this thread; found once per
// thread. A quarter of the stack (at least 1 MB) stays free below it for the
// message, the exit and whatever unguarded frames lie between two checks.
thread_local uintptr_t stack_floor = 0;

uintptr_t find_stack_floor()
{
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return 1;
    void *low = nullptr;
    size_t size = 0;
    int status = pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    if (status != 0 || low == nullptr)
        return 1;
    size_t reserve = size / 4;
    if (reserve < (size_t(1) << 20))
        reserve = size_t(1) << 20;
    if (reserve >= size)
        reserve = size / 2;
    return reinterpret_cast<uintptr_t>(low) + reserve;
}

} // namespace

void vhdl_check_stack(const vhdl_node_t *at)
{
    if (stack_floor == 0)
        stack_floor = find_stack_floor();
    if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < stack_floor)
        vhdl_fatal_s(420, "nesting depth", at);
}

void vhdl_internal(const char *text, const vhdl_node_t *at) { report_internal_error(text, at); }
void vhdl_print(const char *text) { report_text(text); }
int vhdl_error_count() { return error_count; }
