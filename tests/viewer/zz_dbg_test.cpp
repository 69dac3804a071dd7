/*
 * Runs a three-line document, its line count overwritten with 50, through the host harness with
 * three keys, then prints the outcome and ELM04.TXT's bytes in hex.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "harness.h"
TEST(Dbg, X) {
    elmtest::Setup setup;
    setup.document = elmtest::make_document({"one", "two", "three"});
    setup.document.line_count = 50;
    setup.input = {elmtest::extended(0x21), elmtest::key('y'), elmtest::escape()};
    auto r = elmtest::run_on_host(setup);
    std::string c = *r.file("ELM04.TXT");
    printf("size %zu outcome %s next_line %d\n", c.size(), sim::outcome_name(r.outcome), r.state->next_line);
    for (char ch : c) printf("%02x ", (unsigned char)ch);
    printf("\n");
}
