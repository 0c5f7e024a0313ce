// The message table's lookup at run time; the table itself is in
// message_table.h.
#include "report/message_table.h"

#include "report/diagnostics.h"

namespace {

// The numbers ascend (each number has one row), and a format holds no
// conversion but "%s" and "%%": the fill of the texts knows no other.
constexpr bool message_table_is_well_formed()
{
    int previous = 0;
    for (const message_row_t *row = message_rows; row->number != 0; ++row) {
        if (row->number <= previous)
            return false;
        previous = row->number;
        for (const char *p = row->text; *p != '\0'; ++p) {
            if (p[0] == '%') {
                if (p[1] != 's' && p[1] != '%')
                    return false;
                ++p;
            }
        }
    }
    return true;
}

static_assert(message_table_is_well_formed(), "message numbers must ascend and formats hold only %s");

} // namespace

const char *message_text(int number)
{
    // A linear scan that the end row stops: number 0 and unknown numbers give "".
    return message_row(number)->text;
}
