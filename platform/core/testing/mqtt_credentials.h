/*
 * Makes short-lived TLS certificates and a broker password file for tests by running command-line
 * tools as child processes. Both makers write into a folder that must already exist and return
 * paths to hand to the broker and its clients. Failure is told by value, not by an exception, so
 * callers check `ok` or an empty path before going on.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/testing/child_process.h"

namespace orvane::test {

// A certificate authority and a server certificate it signed for 127.0.0.1, made by openssl
// in `folder` under `name`.
struct TestCertificates {
    std::string ca_file;
    std::string cert_file;
    std::string key_file;
    bool ok = false;
};

// A tool still running after wait()'s default 60 seconds is killed and counts as failed.
inline bool run_tool(const std::string& program, std::vector<std::string> args) {
    ChildProcess p(program, std::move(args));
    return p.started() && p.wait() == 0;
}

inline TestCertificates make_certificates(const std::filesystem::path& folder,
                                          const std::string& name) {
    const std::string base = (folder / name).string();
    TestCertificates c{base + "-ca.crt", base + "-server.crt", base + "-server.key"};
    const std::string ca_key = base + "-ca.key";
    const std::string request = base + "-server.csr";
    const std::string extensions = base + "-ext.cnf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(extensions) << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    // -nodes leaves the keys without a passphrase, so no prompt waits for input.
    const std::vector<std::string> ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                      "-nodes"};
    std::vector<std::string> make_ca{"req", "-x509"};
    make_ca.insert(make_ca.end(), ec.begin(), ec.end());
    make_ca.insert(make_ca.end(), {"-keyout", ca_key, "-out", c.ca_file, "-days", "2", "-subj",
                                   "/CN=" + name + " test authority"});
    std::vector<std::string> make_request{"req"};
    make_request.insert(make_request.end(), ec.begin(), ec.end());
    make_request.insert(make_request.end(),
                        {"-keyout", c.key_file, "-out", request, "-subj", "/CN=127.0.0.1"});
    // The order matters: signing needs the authority's key and the request, and && stops at the
    // first failure.
    c.ok = run_tool(OPENSSL_PATH, make_ca) && run_tool(OPENSSL_PATH, make_request) &&
           run_tool(OPENSSL_PATH,
                    {"x509", "-req", "-in", request, "-CA", c.ca_file, "-CAkey", ca_key,
                     "-CAcreateserial", "-out", c.cert_file, "-days", "2", "-extfile", extensions});
    return c;
}

// A broker password file with one user, made by mosquitto_passwd.
inline std::string make_password_file(const std::filesystem::path& folder, const std::string& user,
                                      const std::string& password) {
    const std::string file = (folder / "broker-passwords").string();
    // Check for the empty result: MosquittoBroker takes an empty password_file to mean that
    // anonymous clients may connect.
    return run_tool(MOSQUITTO_PASSWD_PATH, {"-c", "-b", file, user, password}) ? file : "";
}

}  // namespace orvane::test
