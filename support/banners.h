// The texts that identify the system: version text, title banner, block
// banner with its notice, and the warranty page.
#pragma once

#include <string>

std::string version_text();  // "Beta Version #0.10.1"
void show_title();
void show_block_banner();
void show_warranty();  // ends with a key wait
