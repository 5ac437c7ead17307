-- The audit trail out of the stations' reach. The stations' role (scripts/papel-loja.sql) owns the
-- shop's tables, and an owner may change or drop what it owns: the audit tables therefore belong to
-- a second role, the owner of the audit trail ("<papel>_dono", no login), and the stations' role
-- keeps only reading them and adding rows. The schema "public" belongs to that owner too (the owner
-- of a schema may drop any table in it); the stations keep creating their own work tables in it.
-- Run by a superuser with psql, on the shop's database, after the migration (and again after one
-- that adds an audit table, or after a restore: the restored database belongs to the stations):
--   psql -h SERVIDOR -U postgres -d loja -v ON_ERROR_STOP=1 -v papel=qvr -f scripts/protecao-loja.sql
-- Variables: papel (the stations' role), dono (optional: the owner of the audit trail). Run again,
-- it changes nothing that is already in place; it says how many tables it moved.
\set QUIET on
\if :{?dono}
\else
SELECT :'papel' || '_dono' AS dono \gset
\endif
SELECT NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'dono') AS criar_dono \gset
\if :criar_dono
CREATE ROLE :"dono" NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS;
\endif
SELECT set_config('qvr.papel', :'papel', false) AS papel_ok, set_config('qvr.dono', :'dono', false) AS dono_ok \gset
DO $$
DECLARE
    papel text := current_setting('qvr.papel');
    dono text := current_setting('qvr.dono');
    r record;
    s record;
    movidas int := 0;
BEGIN
    IF (SELECT rolsuper OR rolcanlogin FROM pg_roles WHERE rolname = dono) THEN
        RAISE EXCEPTION 'o papel "%" entra no servidor ou é administrador: escolha outro nome (-v dono=...)', dono;
    END IF;
    IF pg_has_role(papel, dono, 'MEMBER') THEN
        RAISE EXCEPTION 'o papel "%" é membro de "%": a trilha de auditoria não ficaria protegida', papel, dono;
    END IF;
    IF (SELECT nspowner <> dono::regrole FROM pg_namespace WHERE nspname = 'public') THEN
        EXECUTE format('ALTER SCHEMA public OWNER TO %I', dono);
    END IF;
    EXECUTE format('GRANT USAGE, CREATE ON SCHEMA public TO %I', papel);
    FOR r IN SELECT c.oid::regclass AS nome, c.relowner <> dono::regrole AS mover
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')
               AND lower(c.relname) IN ('logs_gerente', 'auditoria', 'logexclusoesvenda', 'uclog') LOOP
        IF r.mover THEN
            -- the table's indexes and owned sequences follow it
            EXECUTE format('ALTER TABLE %s OWNER TO %I', r.nome, dono);
            movidas := movidas + 1;
        END IF;
        EXECUTE format('REVOKE ALL ON TABLE %s FROM PUBLIC, %I', r.nome, papel);
        EXECUTE format('GRANT SELECT, INSERT ON TABLE %s TO %I', r.nome, papel);
        FOR s IN SELECT d.objid::regclass AS seq FROM pg_depend d JOIN pg_class q ON q.oid = d.objid
                 WHERE d.classid = 'pg_class'::regclass AND d.refobjid = r.nome::oid AND q.relkind = 'S'
                   AND d.deptype IN ('a', 'i') LOOP
            EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM PUBLIC, %I', s.seq, papel);
            EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE %s TO %I', s.seq, papel);
        END LOOP;
    END LOOP;
    PERFORM set_config('qvr.movidas', movidas::text, false);
END
$$;
SELECT current_setting('qvr.movidas')::int AS movidas, current_setting('qvr.movidas')::int > 0 AS houve \gset
\if :houve
\echo 'A trilha de auditoria (':movidas' tabelas) passou ao papel ':dono': as estações só a leem e acrescentam registros.'
\endif
