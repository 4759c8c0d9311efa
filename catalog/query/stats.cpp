/*
 * Prints two summaries, one of how full the tables and memory are and one of the size of the
 * selection. Both build their text first and pass it to report, which moves the message line on.
 */
#include "catalog/query/stats.h"

#include "catalog/model/edition.h"
#include "catalog/model/settings.h"
#include "catalog/model/tables.h"
#include "console/messages.h"
#include "console/text.h"

namespace {

constexpr int COUNT_WIDTH = 10;

std::string table_line(count_t count, const char* what, count_t limit) {
    return format_count(COUNT_WIDTH, count) + what + format_count(0, limit) + " max)\n";
}

void report(const std::string& text, int lines) {
    put_prompt(text);
    // The text is not counted here, so the caller's number has to fit it.
    msg_line += lines;
    below_used = true;
}

} // namespace

void show_stats() {
    const std::uint32_t memory = free_memory();
    next_msgline();
    report(table_line(nfiles, "  files          (", max_files) +
               table_line(nsubdirs, "  subdirectories (", max_subdirs) +
               table_line(ndisks, "  disks          (", max_disks) +
               format_count(COUNT_WIDTH, memory) + "  bytes of " + edition.memory_kind +
               " memory remaining.\n\nCurrent database name: " + db_name.c_str(),
           7);
}

void selected_stats() {
    if (!sel_valid) {
        hit_any_key("No files selected", MSG_NOTICE);
        return;
    }
    std::uint64_t kilobytes = 0;
    // Each file is rounded up by itself: 1 byte counts as 1 KB and 1025 bytes as 2. The 64-bit
    // 1023 keeps sizes near the 32-bit limit from wrapping.
    for (count_t position = 0; position < nsel; ++position)
        kilobytes += (file_table[selected_index(position)].size + std::uint64_t{1023}) / 1024;
    report(format_count(0, nsel) + " files totaling " +
               format_count(
                   0, static_cast<std::uint32_t>(std::min<std::uint64_t>(kilobytes, UINT32_MAX))) +
               " KBytes selected",
           1);
}
