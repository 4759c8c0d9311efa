# Thin wrappers over CMake. Everything that is built or written goes under build/.

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 30
MAKEFLAGS += --no-print-directory

BUILD_PACKAGES := g++ cmake
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libgmock-dev tmux ghostscript python3 acl
CLANG_PACKAGES := $(TEST_PACKAGES) clang libclang-rt-dev

# $(call build,TREE,CMAKE OPTIONS[,TARGET])
build = cmake -S . -B build/$(1) $(2) --log-level=WARNING && \
	cmake --build build/$(1) -j $(JOBS) --target $(or $(3),all)
check = ctest --test-dir build/$(1) -j $(JOBS) --output-on-failure --no-tests=error
SANITIZE := -DCMAKE_CXX_COMPILER=clang++ -DMORV_SANITIZE=ON

.PHONY: all install run run-extended test sanitize fuzz bench format format-check clean

all:
	@scripts/need-packages $(BUILD_PACKAGES)
	$(call build,release,-DMORV_TESTS=OFF)

# DESTDIR, when set, is put in front of PREFIX, for packaging. The build tree keeps the debugging
# information; what is installed goes without it.
install: all
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)" --strip

# The configuration and the database of these runs stay in build/run.
run run-extended: all
	@mkdir -p build/run
	cd build/run && \
	MRVDRIVE_A="$${MRVDRIVE_A:-$(CURDIR)/examples/utilities}" \
	MRVDRIVE_B="$${MRVDRIVE_B:-$(CURDIR)/examples/pictures}" \
	MRVPRINT="$${MRVPRINT:-../../examples/printers/plain.def}" \
	../release/bin/$(@:run%=morvalis%)

test:
	@scripts/need-packages $(TEST_PACKAGES)
	$(call build,test,)
	$(call check,test)

# With clang, so that both compilers see all of the code.
sanitize:
	@scripts/need-packages $(CLANG_PACKAGES)
	$(call build,sanitize,$(SANITIZE))
	$(call check,sanitize)

fuzz:
	@scripts/need-packages $(CLANG_PACKAGES)
	$(call build,fuzz,$(SANITIZE) -DMORV_FUZZ=ON,fuzz-readers fuzz-database)
	@mkdir -p build/fuzz/corpus build/fuzz/database-corpus
	build/fuzz/bin/fuzz-readers -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=10 -verbosity=0 \
		-print_final_stats=1 -artifact_prefix=build/fuzz/ build/fuzz/corpus tests/fixtures/zip tests/fixtures/archives tests/fixtures/pictures
	build/fuzz/bin/fuzz-database -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 -verbosity=0 \
		-print_final_stats=1 -artifact_prefix=build/fuzz/database- build/fuzz/database-corpus

bench:
	@scripts/need-packages $(TEST_PACKAGES) zip unzip arj jlha-utils lhasa file
	$(call build,test,,morvalis-bench)
	build/test/bin/morvalis-bench $(BENCH)

format:
	@scripts/need-packages clang-format
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming the places, where a tracked source is not as `make format` leaves it.
format-check:
	@scripts/need-packages clang-format
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf build
