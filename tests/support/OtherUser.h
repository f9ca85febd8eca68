// Runs part of a test as another user: in a child process that takes that user's ids, so that the
// code meets what the system allows that user. Only root may take other ids; tests that need this
// skip otherwise (CanRunAsOtherUsers).
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;             // the primary group
    std::vector<gid_t> groups; // the other groups the user is a member of
};

bool CanRunAsOtherUsers();

// What `work` returns in the child as the user (empty when all went well, else what went wrong);
// an exception it lets out comes back as its text.
std::string RunAs(const OtherUser& user, const std::function<std::string()>& work);

// The same in a child process of this user when `user` is null; `killed` tells whether the child
// died of SIGKILL.
std::string RunInChild(const OtherUser* user, const std::function<std::string()>& work,
                       bool* killed = nullptr);
