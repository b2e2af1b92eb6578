# Sourced by the package test and the panel trial: check NAME COMMAND... prints one line per
# check, the command's output only on failure, and counts into passed and failed.
passed=0
failed=0
check() {
    local name=$1 out
    shift
    if out=$("$@" 2>&1); then
        echo "ok   - $name"
        passed=$((passed + 1))
    else
        echo "FAIL - $name"
        [[ -n $out ]] && sed 's/^/       /' <<<"$out"
        failed=$((failed + 1))
    fi
}
