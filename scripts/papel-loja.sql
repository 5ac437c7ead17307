-- The shop's login role, the stations': it holds no power over the server (no superuser, no role
-- creation, no database creation: a restore is the owner's). It is given the shop's database and its
-- tables, which scripts/protecao-loja.sql then hands to the owner role, after which the stations keep
-- only their work tables; the routines, views and types an earlier release's migration made as the
-- administrator go from the administrator to the owner there, never through the stations. Run by a superuser
-- with psql:
--   psql -h SERVIDOR -U postgres -d postgres -v ON_ERROR_STOP=1 -v papel=qvr -v banco=loja -f scripts/papel-loja.sql
-- Variables: papel (the role), senha (its password; else the environment's QVR_SENHA_PAPEL, else
-- asked: a password on the command line stays in the shell's history), banco (optional: the shop's
-- database, made when missing, else given to the role with everything in it). Run again, it only
-- sets the password and hands over what neither the role nor the owner owns yet.
\set QUIET on
-- names resolved in the system's catalog only: nothing a role made runs with the administrator's powers
SET search_path = pg_catalog, pg_temp;
\if :{?senha}
\else
\getenv senha QVR_SENHA_PAPEL
\endif
\if :{?senha}
\else
\prompt 'Senha do usuário do banco de dados da loja: ' senha
\endif
SELECT NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'papel') AS criar_papel \gset
\if :criar_papel
CREATE ROLE :"papel" LOGIN NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS PASSWORD :'senha';
\else
ALTER ROLE :"papel" LOGIN NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS PASSWORD :'senha';
\endif
\if :{?banco}
SELECT NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'banco') AS criar_banco \gset
\if :criar_banco
CREATE DATABASE :"banco" OWNER :"papel" ENCODING 'UTF8' TEMPLATE template0;
\else
ALTER DATABASE :"banco" OWNER TO :"papel";
\connect :"banco"
SET search_path = pg_catalog, pg_temp;
\if :{?dono}
\else
SELECT :'papel' || '_dono' AS dono \gset
\endif
SELECT set_config('qvr.papel', :'papel', false), set_config('qvr.dono', :'dono', false) \gset
-- The tables the migrations of earlier releases made as the superuser, outside the system's schemas
-- and the extensions (their indexes and owned sequences follow them), free sequences, schemas and
-- large objects. What the owner of the audit trail holds (scripts/protecao-loja.sql) stays its own.
DO $$
DECLARE
    papel text := current_setting('qvr.papel');
    dono oid := (SELECT oid FROM pg_roles WHERE rolname = current_setting('qvr.dono'));
    r record;
BEGIN
    FOR r IN SELECT n.oid, n.nspname FROM pg_namespace n
             WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_%'
               AND n.nspowner NOT IN ((SELECT oid FROM pg_roles WHERE rolname = papel), 'pg_database_owner'::regrole)
               AND n.nspowner IS DISTINCT FROM dono
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_namespace'::regclass
                               AND d.objid = n.oid AND d.deptype = 'e') LOOP
        EXECUTE format('ALTER SCHEMA %I OWNER TO %I', r.nspname, papel);
    END LOOP;
    FOR r IN SELECT c.oid::regclass AS nome, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_%'
               AND c.relkind IN ('r', 'p', 'f', 'S')
               AND c.relowner <> (SELECT oid FROM pg_roles WHERE rolname = papel) AND c.relowner IS DISTINCT FROM dono
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                               AND (d.deptype = 'e' OR (c.relkind = 'S' AND d.deptype IN ('a', 'i'))))
             ORDER BY c.relkind = 'S' LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I',
                       CASE r.relkind WHEN 'S' THEN 'SEQUENCE' WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, r.nome, papel);
    END LOOP;
    FOR r IN SELECT l.oid FROM pg_largeobject_metadata l
             WHERE l.lomowner <> (SELECT oid FROM pg_roles WHERE rolname = papel) LOOP
        EXECUTE format('ALTER LARGE OBJECT %s OWNER TO %I', r.oid, papel);
    END LOOP;
END
$$;
\endif
\endif
