-- The database of the journals and the two group roles of an office, on a PostgreSQL
-- server (run as its superuser; running it again changes nothing):
--   sudo -u postgres psql -v ON_ERROR_STOP=1 -f scripts/pg-setup.sql
-- gradix_write owns the journals (each is a schema of the database "gradix") and may
-- change them; gradix_read may read and print them. Each member of staff then gets a
-- login role in one of the two (see the README).
select 'create role gradix_write nologin' where not exists (select from pg_roles where rolname = 'gradix_write') \gexec
select 'create role gradix_read nologin' where not exists (select from pg_roles where rolname = 'gradix_read') \gexec
select 'create database gradix encoding ''UTF8'' template template0'
  where not exists (select from pg_database where datname = 'gradix') \gexec
\connect gradix
revoke all on database gradix from public;
grant connect, temporary on database gradix to gradix_write, gradix_read;
grant create on database gradix to gradix_write;
-- What a writer creates belongs to gradix_write (its login role sets that role at each
-- connection), and the readers may read it.
alter default privileges for role gradix_write grant usage on schemas to gradix_read;
alter default privileges for role gradix_write grant select on tables to gradix_read;
alter default privileges for role gradix_write grant select on sequences to gradix_read;
