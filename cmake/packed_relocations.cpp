// Linked into the program when its relative relocations are packed (DT_RELR): the C library loads
// such a program only if it names the library's GLIBC_ABI_DT_RELR version, which newer linkers add
// by themselves. The reference is to that version's own absolute symbol, whose value is 0.
__asm__(".symver kolventa_relr_version, GLIBC_ABI_DT_RELR@GLIBC_ABI_DT_RELR");
extern "C" char kolventa_relr_version[];
extern "C" {
__attribute__((used)) char* const kolventa_relr_version_needed = kolventa_relr_version;
}
