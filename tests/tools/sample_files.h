#pragma once

// The readable sample files and the passwords samples/README.md gives for them.

#include <ostream>
#include <string>

namespace tools_test {

struct SampleFile {
  const char* name;  // file name without ".pst"; also the test row's name
  const char* password;
};

// Names the row in test output instead of dumping its bytes.
inline void PrintTo(const SampleFile& row, std::ostream* out) { *out << row.name; }

inline constexpr SampleFile kReadableSamples[] = {
    {"pstsdk_test_ansi", "test"},
    {"pstsdk_test_unicode", "test"},
    {"pstsdk_sample1", ""},
    {"pstsdk_sample2", ""},
    {"outlookpstrs_Empty", ""},
    {"pst2john_2003_no-encryption_quickquick", "quickquick"},
    {"pst2john_2003_high-encryption_quickquick", "quickquick"},
    {"pst2john_2003_compressable-encryption_quickquick", "quickquick"},
    {"pst2john_97_outlook_pass12345", "pass12345"},
    {"pst2john_Outlook_enc", "123456"},
    {"asposepy_Outlook", ""},
    {"asposenet_PersonalStorageFile1_72contacts", ""},
    {"pstreader_hughbe_Outlook", ""},
    {"pstreader_Personal_Folders_ansi", ""},
    {"rubymsg_200recipients", ""},
    {"rubymsg_attachAndInline", ""},
    {"rubymsg_msgInMsg", ""},
    {"javalibpst_dist-list", ""},
    {"gopst_32-bit", ""},
};

inline std::string FileName(const SampleFile& sample) { return std::string(sample.name) + ".pst"; }

}  // namespace tools_test
