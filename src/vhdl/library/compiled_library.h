// Compiled library files: the analysed form of a built-in library source
// (symbols, scopes, trees, attribute values, enumeration encodings) written
// beside it as "<source>.tv0" and read back in place of the source while it
// is current.
//
// The file is a stream of records, each a 16-byte header {tag, count,
// identity, check word 1234} and a body whose length the tag fixes; all
// numbers are 32-bit little-endian words. Objects are named by identities
// unique within the file; references between them hold identities, never
// addresses. Symbols of other libraries are written as name paths and looked
// up again when the file is read.
#ifndef TARNVEL_VHDL_COMPILED_LIBRARY_H
#define TARNVEL_VHDL_COMPILED_LIBRARY_H

#include <cstdint>
#include <cstdio>
#include <string>

struct vhdl_symbol_t;
struct vhdl_node_t;

enum { COMPILED_LIBRARY_VERSION = 16 };

// 0 when the path is one of the built-in library files of the library
// directory, else 1. Remembers the directory for the reader's dependency
// check.
int is_user_library_file(const char *library_directory, const char *path);
// The path starts with the directory (case-insensitive, '\' as '/'), which
// is strictly shorter.
bool in_library_directory(const char *library_directory, const char *path);
// num_bit.vhd or num_std.vhd in the library directory: usable only in the
// compiled form.
bool is_compiled_only_library_file(const char *library_directory, const char *path);

// Size of an open file, or -1.
long long open_file_size(FILE *file);
// 0 and the size of the file at the path, or -1.
int source_file_size(const char *path, long long *size);
// The source path with everything from its last '.' on replaced by ".tv0"
// (a new string, freed with free()).
char *compiled_library_name(const char *path);
bool file_readable(const char *path);
// True when either time cannot be read or the compiled file is older than
// the source (equal times are current).
bool compiled_file_outdated(const char *compiled_name, const char *source_name);

// Flags the units already in the library, so that the next write holds only
// the units a further source file adds.
void mark_library_units(vhdl_symbol_t *library);
// 0: the library was loaded from the compiled file of the source path;
// 1: analyse the source instead.
int read_compiled_library(vhdl_symbol_t *library, const char *path, int version, int first);
// Writes the compiled file of the source path after an error-free analysis.
void write_compiled_library(vhdl_symbol_t *library, const char *path, const vhdl_node_t *location, int version);

// Reads a compiled file image into the library (first-file flag as for
// read_compiled_library). The result is 0 when loaded, -1 for an empty or
// truncated image, -2 for another version or source size, -3 for an unknown
// dependency and -4 for an out-of-date dependency; a damaged image is an
// internal error. Used by read_compiled_library and by the fuzz target.
int load_library_image(const unsigned char *data, size_t size, vhdl_symbol_t *library, const char *source_path,
                       int first, int compiled_only);

// Why the compile's last write produced no file ("" when it did, or when
// nothing was asked); for tests and diagnosis. A library whose analysed form
// holds something the format cannot carry is left to be analysed from
// source.
const std::string &compiled_library_write_problem();

// Making the shipped compiled-only files: the build program's request, made
// before its compile and read after it (the compile's own record ends with
// the compile). While a request is set for a compiled-only base name
// ("num_std.vhd"), a library file of that name is analysed from the
// request's text, the full source (under the file's own path), and written
// instead of being read; why the last write made no file is left in it.
struct compiled_library_build_t {
    std::string base_name;
    std::string text;
    std::string write_problem;
};
// Fills the request from the full source and sets it for the compiles that
// follow; the caller keeps it while it is set. A null request or name, or a
// source that cannot be read, leaves none set.
void compiled_library_set_build_source(compiled_library_build_t *request, const char *base_name,
                                       const char *full_source);
// The text to analyse in place of the library file at the path, or null for
// the file itself.
const std::string *compiled_library_build_text(const char *path);

// Forgets the last write problem and the build source (tests); the library
// directory the reader remembers goes with the front record.
void compiled_library_reset();

#endif
