// Command-line options: upper-casing (but not of paths), exact "Y" values, later options
// winning, and names that are ignored.
#include "support/settings.h"

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/startup.h"

namespace {

// The words are taken by value because argv needs writable pointers into their strings. The
// program name goes in first, as in a real command line. Defaults are set before parsing, so a
// second parse in one test inherits nothing from the first.
void parse(std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>("kova")};
  for (std::string& w : words) argv.push_back(w.data());
  set_command_args(static_cast<int>(argv.size()), argv.data());
  settings_defaults();
  parse_options(settings.debug);
}

// "DEBUG=YES" stays off since the value is not exactly Y, while "timing=y" switches on once
// upper-cased.
TEST(SettingsOptions, ValuesAndOverrides) {
  parse({"dir=d:\\data", "COLOR=N", "DEBUG=YES", "timing=y", "NAG=N", "CACHE=Y", "CACHE=N", "IOON",
         "BOGUS=Y", "=Y", "ITERATIVE=n"});
  EXPECT_EQ(settings.data_dir, "d:\\data") << "a path keeps its spelling";
  EXPECT_FALSE(settings.colour) << "COLOR is COLOUR";
  EXPECT_FALSE(settings.debug) << "only exactly Y switches on";
  EXPECT_TRUE(settings.timing) << "values are upper-cased";
  EXPECT_FALSE(settings.nag);
  EXPECT_FALSE(settings.cache) << "a later option wins";
  EXPECT_FALSE(settings.ioon) << "no = means no option";
  EXPECT_FALSE(settings.iterative);
  EXPECT_TRUE(settings.infix) << "untouched settings keep their defaults";
  EXPECT_TRUE(settings.copy);

  parse({"DIR=build/kova-data", "DEBUG=Y"});
  EXPECT_EQ(settings.data_dir, "build/kova-data");
  EXPECT_TRUE(settings.debug);

  parse({"DIR=" + std::string(300, 'x')});
  EXPECT_EQ(settings.data_dir.size(), 300u) << "a long path is refused at start, never cut";

  // With no options the 300-character directory of the previous parse has to give way to the
  // default again.
  parse({});
  EXPECT_EQ(settings.data_dir, default_data_dir());
  EXPECT_EQ(settings.temp_dir, temp_directory());
}

// One more than 32767 does not fit in 16 signed bits, so the count goes on at -32768.
TEST(SettingsOptions, CountersWrapAt16Bits) {
  std::int16_t counter = 32767;
  count_tuple(counter);
  EXPECT_EQ(counter, -32768);
}

}  // namespace
