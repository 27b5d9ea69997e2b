// The bytes a later start sends the first game: the activation it hands on, what an earlier game
// sent, requests still on their way, and what no request may carry.
#include "desktop/StartRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace desktop::test {
namespace {

// One state of the receiving end: the bytes that have arrived so far, and what reading them must
// give.
struct ReadCase {
    const char* name;
    std::string bytes;
    // True once the sender has hung up. This alone turns "Adesk-tok" from a request to wait for
    // into a complete one without an activation.
    bool ended;
    bool complete;
    // Empty both while the request is incomplete and when it is complete but carries no acceptable
    // activation.
    std::string activation;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// Exactly at the limit, so one more character exceeds it. Defined above kReads, whose initializers
// copy it.
const std::string kLongest(kLongestActivation, 'x');

// Without a newline, 'A' and kLongestActivation characters or fewer may still grow; one character
// more is complete at once, with nothing to hand on.
const ReadCase kReads[] = {
    {"NothingYet", "", false, false, ""},
    {"HungUpBeforeAnything", "", true, true, ""},
    {"PlainAsEveryEarlierStartSent", "F", false, true, ""},
    {"ActivationStillOnItsWay", "Adesk-tok", false, false, ""},
    {"ActivationCutOffByAHangUp", "Adesk-tok", true, true, ""},
    {"Activation", "Adesk-token_TIME99\n", false, true, "desk-token_TIME99"},
    {"LongestActivation", "A" + kLongest + "\n", false, true, kLongest},
    {"LongerThanAnyWithoutItsEnd", "A" + kLongest + "y", false, true, ""},
    {"LongerThanAnyWithItsEnd", "A" + kLongest + "y\n", false, true, ""},
    {"EmptyActivation", "A\n", false, true, ""},
    {"ActivationWithASpace", "Adesk token\n", false, true, ""},
    {"ActivationWithAControlCharacter", "Adesk\ttoken\n", false, true, ""},
    {"SomethingElseEntirely", "GET / HTTP/1.0\r\n", false, true, ""},
};

class ReadingARequest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingARequest, GivesTheActivationOnlyOnceTheRequestIsWholeAndSound) {
    const ReadCase& c = GetParam();
    const ReadRequest read = readStartRequest(c.bytes, c.ended);
    EXPECT_EQ(read.complete, c.complete);
    EXPECT_EQ(read.activation, c.activation);
}

// GoogleTest needs these names unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Requests, ReadingARequest, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartRequest, CarriesASoundActivationWholeAndLeavesAnyOtherOut) {
    for (const std::string activation : {std::string("desk-token-1"), std::string("_TIME1"), kLongest}) {
        const std::string request = startRequest(activation);
        EXPECT_EQ(request.front(), 'A');
        // Read as not ended, so the request must be complete by its own bytes.
        const ReadRequest read = readStartRequest(request, false);
        EXPECT_TRUE(read.complete) << activation;
        EXPECT_EQ(read.activation, activation);
    }
    for (const std::string refused : {std::string(), std::string("a b"), kLongest + "y", std::string("a\nb")})
        EXPECT_EQ(startRequest(refused), "F") << "[" << refused << "]";
}

} // namespace
} // namespace desktop::test
