# Sourced by the benchmark scripts: installs what is missing, builds the
# benchmarks and tools in Release, and makes "$work", a temporary folder
# removed on exit (under $BENCH_WORK_DIR when set, else the system's).
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
nice cmake --build build --target generate_pst copy_bench component_copy_bench read_bench \
  single_split_bench separate_folder_split_bench size_split_bench date_range_split_bench \
  sender_bench compare_exports pstcopy pstdump >&2
work="$(mktemp -d "${BENCH_WORK_DIR:-${TMPDIR:-/tmp}}/bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
