#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests: a cluster in a temporary folder, reached
# only through a Unix socket in that folder (no TCP), fsync off, with the database
# "gradix" and the roles an office has (scripts/pg-setup.sql, see the README): the group
# roles gradix_write (owns the journals) and gradix_read (reads and prints), and the login
# roles gradix_writer and gradix_reader in them (and gradix_secret, a reader who must give
# the password "test-secret"). Trust authentication: the folder is private to
# the user who runs the server.
#
#   scripts/pg-test-server.sh start [DIR]   initdb (once) and start; prints what `env` prints
#   scripts/pg-test-server.sh env [DIR]     export lines for the shell: eval "$(… env)"
#   scripts/pg-test-server.sh status [DIR]  status 0 when it runs
#   scripts/pg-test-server.sh stop [DIR]    stop and remove the folder
#
# DIR: $GRADIX_TEST_PG_DIR, else /tmp/gradix-test-pg-<uid>. It must be short (the socket's
# path is at most 107 bytes). Under root the server runs as the user "postgres" (initdb
# refuses root); $GRADIX_PG_USER names another. Without a PostgreSQL server installed,
# `start` says so and ends with status 0 (the server tests then skip, naming why), except in
# CI (CI=true), where it fails.
set -euo pipefail

command=${1:-}
dir=${2:-${GRADIX_TEST_PG_DIR:-/tmp/gradix-test-pg-$(id -u)}}
data=$dir/data
database=gradix

in_ci() { [ -n "${CI:-}" ] && [ "${CI}" != false ] && [ "${CI}" != 0 ]; }

find_bin() {
  if [ -n "${GRADIX_PG_BIN:-}" ]; then echo "$GRADIX_PG_BIN"; return; fi
  local candidate
  for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$candidate/initdb" ]; then echo "$candidate"; return; fi
  done
  candidate=$(command -v initdb 2>/dev/null || true)
  [ -n "$candidate" ] && dirname "$candidate"
  return 0
}

bin=$(find_bin)
owner=$(id -un)
as_owner() { "$@"; }
if [ "$(id -u)" = 0 ]; then
  owner=${GRADIX_PG_USER:-postgres}
  as_owner() { runuser -u "$owner" -- "$@"; }
fi

uri() { echo "postgresql://$1@/$database?host=$dir"; }

print_env() {
  echo "export GRADIX_TEST_PG='$(uri gradix_writer)'"
  echo "export GRADIX_TEST_PG_READER='$(uri gradix_reader)'"
  echo "export GRADIX_TEST_PG_ADMIN='$(uri postgres)'"
  echo "export GRADIX_TEST_PG_SECRET='$(uri gradix_secret)'  # password test-secret"
}

running() { [ -n "$bin" ] && [ -f "$data/PG_VERSION" ] && as_owner "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1; }

psql_admin() { as_owner "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U postgres "$@"; }

make_roles() {
  # runs as the server's user, who may not read the project's tree
  psql_admin -d postgres <"$(dirname "$0")/pg-setup.sql"
  psql_admin -d "$database" <<'SQL'
select 'create role gradix_writer login in role gradix_write' where not exists (select from pg_roles where rolname = 'gradix_writer') \gexec
select 'create role gradix_reader login in role gradix_read' where not exists (select from pg_roles where rolname = 'gradix_reader') \gexec
select 'create role gradix_secret login in role gradix_read' where not exists (select from pg_roles where rolname = 'gradix_secret') \gexec
alter role gradix_writer in database gradix set role = 'gradix_write';
set password_encryption = 'scram-sha-256';
alter role gradix_secret password 'test-secret';
SQL
}

start() {
  if [ -z "$bin" ]; then
    echo "pg-test-server: no PostgreSQL server installed (scripts/setup.sh installs postgresql-15)" >&2
    if in_ci; then exit 1; fi
    echo "pg-test-server: the server tests will skip" >&2
    exit 0
  fi
  if [ "$(id -u)" = 0 ] && ! id "$owner" >/dev/null 2>&1; then
    echo "pg-test-server: no user \"$owner\" to run the server as (initdb refuses root)" >&2
    exit 1
  fi
  if running; then
    make_roles
    print_env
    return
  fi
  if [ ${#dir} -gt 90 ]; then
    echo "pg-test-server: folder name too long for a socket: $dir" >&2
    exit 1
  fi
  mkdir -p "$dir"
  chmod 700 "$dir"
  if [ "$(id -u)" = 0 ]; then chown "$owner:" "$dir"; fi
  if [ ! -f "$data/PG_VERSION" ]; then
    as_owner "$bin/initdb" -D "$data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner sh -c "cat >> '$data/postgresql.conf'" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir'
unix_socket_permissions = 0700
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 300
EOF
    # one role that must give its password, for the tests of logging in
    as_owner sh -c "{ echo 'local all gradix_secret scram-sha-256'; cat '$data/pg_hba.conf'; } > '$data/pg_hba.new' && mv '$data/pg_hba.new' '$data/pg_hba.conf'"
  fi
  if ! as_owner "$bin/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 start >/dev/null; then
    cat "$dir/server.log" >&2 || true
    exit 1
  fi
  make_roles
  print_env
}

stop() {
  if running; then
    as_owner "$bin/pg_ctl" -D "$data" -m fast -w stop >/dev/null
  fi
  if [ -d "$dir" ] && { [ -d "$data" ] || [ -z "$(ls -A "$dir")" ]; }; then
    rm -rf "$dir"
  fi
}

case "$command" in
  start) start ;;
  stop) stop ;;
  env) print_env ;;
  status) running ;;
  *) echo "usage: $0 start|stop|env|status [DIR]" >&2; exit 2 ;;
esac
