// libFuzzer target: the BLIF reader on arbitrary text, from a text buffer
// and from a file, flat and as a hierarchy; what it reads is written back and
// read again. Nothing a text says may crash, overrun or hang the reader.
#include "io/io.h"
#include "optim/COMMAND/command.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Cuts the bytes at each newline and drops the newline itself, so "a\n\nb" gives the three lines
// "a", "" and "b". Lines go over as C strings, so a zero byte inside one hides the rest of it.
text_buffer_t *buffer_of(const uint8_t *data, size_t size)
{
    text_buffer_t *b = text_buffer_new();
    std::string line;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n') {
            text_buffer_append(b, line.c_str(), 1);
            line.clear();
        } else {
            line += (char)data[i];
        }
    }
    // Text that does not end in a newline still has its last line pending here.
    if (!line.empty())
        text_buffer_append(b, line.c_str(), 1);
    return b;
}

// Borrows the network, which the caller still frees. The second read may fail without ending the
// run, and its result is not compared with the first.
void write_and_reread(network_t *net)
{
    blif_design_t d{};
    d.network = net;
    text_buffer_t *out = text_buffer_new();
    write_blif(out, &d);
    blif_input_buffer = out;
    read_set_file_name("again");
    network_t *again = nullptr;
    error_buffer_reset();
    if (read_blif(nullptr, &again) == 1)
        network_free(again);
    // The reader takes its text from this global, so it is cleared before the buffer it points to
    // is freed.
    blif_input_buffer = nullptr;
    text_buffer_free(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A static initializer runs once per process, so later inputs reuse the redirected streams.
    static bool ready = [] {
        // ".search -" would read the standard input; messages are noise here.
        if (!std::freopen("/dev/null", "r", stdin))
            return false;
        FILE *null_out = std::fopen("/dev/null", "w");
        if (null_out)
            command_error_stream = null_out;
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    // The low two bits pick the path: 0 text buffer, 1 file, 2 and 3 the hierarchy reader with its
    // flag on or off. A first byte of 0x41 gives 1.
    int mode = data[0] & 3;
    data++;
    size--;
    error_buffer_reset();
    read_set_file_name("fuzz.blif");
    if (mode == 0 || mode == 1) {
        network_t *net = nullptr;
        int r;
        if (mode == 0) {
            text_buffer_t *b = buffer_of(data, size);
            blif_input_buffer = b;
            r = read_blif(nullptr, &net);
            blif_input_buffer = nullptr;
            text_buffer_free(b);
        } else {
            // A one-byte input leaves size 0 here, which some C libraries refuse with a null
            // stream.
            FILE *fp = fmemopen(const_cast<uint8_t *>(data), size, "r");
            if (!fp)
                return 0;
            r = read_blif(fp, &net);
            std::fclose(fp);
        }
        if (r == 1 && net) {
            write_and_reread(net);
            network_free(net);
        }
    } else {
        text_buffer_t *b = buffer_of(data, size);
        blif_input_buffer = b;
        blif_design_t *design = nullptr;
        int r = read_blif_hierarchy(nullptr, &design, mode == 2, 1);
        blif_input_buffer = nullptr;
        text_buffer_free(b);
        if (r == 1 && design) {
            text_buffer_t *out = text_buffer_new();
            write_blif(out, design);
            text_buffer_free(out);
            blif_design_free(design);
        }
    }
    read_set_file_name(nullptr);
    return 0;
}
