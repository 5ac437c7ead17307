#include "exchange/backup/restauracao.h"

#include "exchange/backup/arquivo_zip.h"
#include "exchange/backup/backup.h"
#include "platform/gravacao_inteira.h"
#include "platform/inifile.h"
#include "platform/nome_conexao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <stdexcept>

namespace exchange {

namespace {
QByteArray inicio(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.read(8) : QByteArray();
}

// What pg_restore's words mean for the clerk, in the program's: a file cut short, or one written by
// a later PostgreSQL than this installation's; empty for anything else (its words are shown as they are).
QString MotivoDoPgRestore(const QString& erros)
{
    static const QRegularExpression versao(QStringLiteral("unsupported version \\(([0-9.]+)\\) in file header"));
    if (const QRegularExpressionMatch m = versao.match(erros); m.hasMatch())
        return QStringLiteral("ele foi gravado por uma versão do PostgreSQL mais nova que a desta instalação (formato %1 do "
                              "arquivo): restaure-o num servidor dessa versão ou atualize o PostgreSQL desta instalação.")
            .arg(m.captured(1));
    if (erros.contains(QLatin1String("end of file")) || erros.contains(QLatin1String("could not read from input file")))
        return QStringLiteral("o arquivo está incompleto (cortado: a cópia ou o download terminou antes do fim); use uma "
                              "cópia inteira do backup.");
    return {};
}

QString naoEBackup(const QString& arquivo)
{
    return QStringLiteral("O arquivo %1 não é um backup do sistema: escolha o arquivo .zip gravado pelo backup do sistema "
                          "(ou o arquivo .backup que ele contém).")
        .arg(arquivo);
}
}  // namespace

ArquivoRestauracao VerificarArquivoRestauracao(const QString& arquivo, const FerramentasPg& f, const QString& pastaTrabalho)
{
    ArquivoRestauracao r;
    if (!QFileInfo(arquivo).isFile()) {
        r.erro = kMsgSelecioneArquivo;
        return r;
    }
    const QByteArray cab = inicio(arquivo);
    QString lista = arquivo;
    if (cab.startsWith("PK")) {
        PastaApenasDono(pastaTrabalho);
        r.dump = QDir(pastaTrabalho).filePath(QStringLiteral("restauracao_%1.backup").arg(QUuid::createUuid().toString(QUuid::Id128)));
        if (!ExtrairEntradaUnica(arquivo, r.dump, &r.erro)) return r;
        r.temporario = true;
        r.tipo = TipoBackup::Zip;
        lista = r.dump;
    } else if (cab.startsWith("PGDMP")) {
        r.tipo = TipoBackup::Custom;
        r.dump = arquivo;
    } else {
        // plain SQL would be run by psql, meta-commands and all, against whatever it connects to
        r.erro = naoEBackup(arquivo);
        return r;
    }
    if (!inicio(lista).startsWith("PGDMP")) {
        r.erro = naoEBackup(arquivo);
    } else {
        const ExecucaoFerramenta l = f.Executar(QStringLiteral("pg_restore"), {QStringLiteral("--list"), lista}, QString());
        if (l.Ok()) r.ok = true;
        else if (const QString m = MotivoDoPgRestore(l.erros); !m.isEmpty())
            r.erro = QStringLiteral("O backup %1 não pôde ser lido: %2").arg(arquivo, m) + u'\r' + QStringLiteral("Detalhe: ") +
                     l.erros.trimmed();
        else r.erro = QStringLiteral("O backup %1 não pôde ser lido: %2").arg(arquivo, l.erros);
    }
    if (!r.ok && r.temporario) {
        QFile::remove(r.dump);
        r.temporario = false;
    }
    return r;
}

QStringList OutrasConexoes(QSqlDatabase db, const QString& banco)
{
    QSqlQuery q(db);
    QStringList r;
    // This program and the workers cloned from its connection carry one name (station and process);
    // every other session is someone the swap would cut off, or who would stop it.
    q.prepare(QStringLiteral("select a.usename, coalesce(host(a.client_addr), 'local'), a.application_name, a.backend_start "
                             "from pg_stat_activity a where a.datname = coalesce(nullif(:b, ''), current_database()) "
                             "and a.pid <> pg_backend_pid() and a.backend_type = 'client backend' "
                             "and a.application_name is distinct from current_setting('application_name') "
                             "order by a.backend_start, a.pid"));
    q.bindValue(QStringLiteral(":b"), banco);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next()) {
        const QString app = q.value(2).toString();
        const int estacao = platform::EstacaoDaConexao(app);
        const QString quem = estacao >= 0 ? QStringLiteral("Estação %1").arg(estacao)
                             : app.isEmpty() ? QStringLiteral("Conexão")
                                             : QStringLiteral("Programa \"%1\"").arg(app);
        r << QStringLiteral("%1 (%2), usuário %3, desde %4")
                 .arg(quem, q.value(1).toString(), q.value(0).toString(),
                      q.value(3).toDateTime().toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
    return r;
}

QString MensagemOutrasConexoes(const QStringList& c)
{
    return QStringLiteral("O backup não pode ser restaurado enquanto outras conexões usam o banco de dados. Feche o "
                          "sistema nas outras estações e tente novamente:") +
           u'\r' + c.join(u'\r');
}

QString ConferirEsquemaRestaurado(QSqlDatabase db, const QList<TabelaExigida>& exigidas)
{
    if (exigidas.isEmpty())
        return QStringLiteral("As definições das tabelas do sistema não foram encontradas junto do programa de restauração.");
    esquema::Catalogo cat;
    try {
        cat = esquema::Catalogo::Ler(db);
    } catch (const std::exception& e) {
        return QStringLiteral("O esquema do banco restaurado não pôde ser lido: ") + QString::fromUtf8(e.what());
    }
    QStringList semTabela, semColuna, semChave;
    QList<esquema::ChaveExigida> chaves;
    for (const TabelaExigida& t : exigidas) {
        const esquema::TabelaCatalogo* tc = cat.tabela(t.nome);
        if (!tc) {
            if (t.obrigatoria) semTabela << t.nome;
            continue;
        }
        for (const QString& c : t.colunas) {
            // "novo|antigo": a column the migration renames is met under either name
            const QStringList nomes = c.split(u'|');
            if (std::none_of(nomes.begin(), nomes.end(), [&](const QString& n) { return tc->temColuna(n); }))
                semColuna << t.nome + u'.' + nomes.first();
        }
        chaves << t.chaves;
    }
    QList<esquema::ChaveExigida> ausentes = esquema::ChavesAusentes(cat, chaves);
    // a lost key first, then the references that went with it
    std::stable_partition(ausentes.begin(), ausentes.end(),
                          [](const esquema::ChaveExigida& k) { return k.tipo != esquema::ChaveExigida::Tipo::Estrangeira; });
    for (const esquema::ChaveExigida& k : ausentes) {
        QString d = k.Descricao();
        // the rows that broke it, where they can be read: the first keys only
        if (semChave.size() < 8) {
            try {
                if (const QStringList l = esquema::LinhasQueImpedem(db, k); !l.isEmpty())
                    d += QStringLiteral(" (") + l.join(QStringLiteral("; ")) + u')';
            } catch (const std::exception&) {
            }
        }
        semChave << d;
    }
    if (semTabela.isEmpty() && semColuna.isEmpty() && semChave.isEmpty()) return {};
    auto alguns = [](const QStringList& l) {
        return l.size() <= 8 ? l.join(QStringLiteral(", "))
                             : l.mid(0, 8).join(QStringLiteral(", ")) + QStringLiteral(" e mais %1").arg(l.size() - 8);
    };
    QString m = QStringLiteral("O backup não é um banco de dados deste sistema que ele possa atualizar.");
    if (!semTabela.isEmpty()) m += u'\r' + QStringLiteral("Tabelas ausentes: ") + alguns(semTabela);
    if (!semColuna.isEmpty()) m += u'\r' + QStringLiteral("Colunas ausentes: ") + alguns(semColuna);
    if (!semChave.isEmpty()) m += u'\r' + QStringLiteral("Chaves ausentes: ") + alguns(semChave);
    return m;
}

int VersaoServidor(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("show server_version_num")) || !q.next()) return 0;
    return q.value(0).toInt() / 10000;
}

namespace {

class Restauracao {
public:
    explicit Restauracao(const OpcoesRestauracao& o) : o_(o), f_(o.caminhoPostgres, o.versaoServidor) {}
    ~Restauracao()
    {
        if (nomeConexao_.isEmpty()) return;
        manut_.close();
        manut_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConexao_);
    }
    ResultadoRestauracao Rodar();

private:
    void passo(const QString& p)
    {
        r_.passos << p;
        if (o_.progresso) o_.progresso(p);
    }
    ResultadoRestauracao falha(const QString& m)
    {
        r_.ok = false;
        r_.mensagem = m;
        return r_;
    }
    QString ident(const QString& nome) const { return manut_.driver()->escapeIdentifier(nome, QSqlDriver::TableName); }
    bool sql(const QString& s, QString* erro)
    {
        QSqlQuery q(manut_);
        if (q.exec(s)) return true;
        if (erro) *erro = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
        return false;
    }
    bool abrirManutencao(QString* erro);
    // The shop's protection applied by the owner to the restored database; empty when done.
    QString protegerNovo(const QString& novo);
    // Why the restored database is not this system's; empty when it is.
    QString conferirNovo(const QString& novo);
    // The password hashes, which no backup made by the stations holds, from the database in use to
    // the restored one, for each user of the same number and login that has none there; empty when done.
    QString senhasDoAtual(const QString& banco, const QString& novo);
    QString nossoNumeroDoAtual(const QString& banco, const QString& novo);
    // What the restored database holds that no backup of the system does: a schema besides the
    // shop's (a backup leaves out the stations' own, the set-apart one and the count of wrong
    // passwords, which the protection makes again: one brought in under such a name would stand in
    // for it, on the stations' path or under the security functions), row security on a table,
    // default privileges (the
    // restore takes none of the backup's grants: they would hand what the owner makes later to
    // every role), and an object of another role's. Named, one each; empty when none.
    QString conferirAlemDoSistema(const QString& novo);
    // The schemas a backup of this database leaves out (ExclusoesDoBackup).
    QStringList esquemasDeixados() const
    {
        const QString papel = o_.papelEstacoes.isEmpty() ? o_.conexao.usuario : o_.papelEstacoes;
        return {QStringLiteral("qvr_tentativas"), papel, papel + QStringLiteral("_separado")};
    }
    // The code of the restored database (routines, triggers, views, rules, row policies, operators)
    // against the database in use, which the program migrated and protected: one the database in use
    // does not have is refused, named; one it has under another definition takes the definition in
    // use. Empty when the restored database runs nothing but the program's own.
    QString conferirCodigo(const QString& banco, const QString& novo);
    // Why the statements the file's entries hold (as pg_restore would run them with these options)
    // reach past the new database; empty when none does.
    // listas: the routines' items, then the rest's.
    QString conferirComandos(const QString& dump, const QStringList& opcoes, const QStringList& listas);
    // What the restore account may change outside the new database's tables (the database in use and
    // the new one, their settings, its own role), one line each; empty when it cannot be read.
    QStringList foraDoNovo();
    // Why pg_restore reached past the new database (what it changed out there, the database in use
    // put back under its name when it was renamed); empty when it did not.
    QString conferirForaDoNovo(const QStringList& antes, const QString& banco);
    // The rows written into a database's tables since the server began counting (inserted, updated,
    // deleted, as its statistics keep them); -1 when they cannot be read.
    qint64 linhasGravadas(const QString& banco) const;
    // Waits a little for the sessions still on the database to end (the program that asked for the
    // restore and the check of its user close theirs just before): what they wrote is counted by then.
    void aguardarSessoesDoBanco(const QString& banco);

    // A connection of the restore's own to one database, closed and removed with it.
    struct Conexao {
        QString nome;
        QSqlDatabase db;
        ~Conexao()
        {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
        }
    };
    bool abrirBanco(Conexao& c, const QString& sufixo, const QString& banco) const
    {
        c.nome = nomeConexao_ + sufixo;
        c.db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c.nome);
        c.db.setHostName(o_.conexao.host);
        c.db.setPort(o_.conexao.porta);
        c.db.setUserName(o_.conexao.usuario);
        c.db.setPassword(o_.conexao.senha);
        c.db.setDatabaseName(banco);
        return c.db.open();
    }
    // The database in use and the restored one, each on a connection of its own; why not, else empty.
    QString abrirOsDois(Conexao& atual, Conexao& restaurado, const QString& sufixo, const QString& banco,
                        const QString& novo) const
    {
        if (!abrirBanco(atual, sufixo + QStringLiteral("_atual"), banco))
            return QStringLiteral("O banco de dados em uso não pôde ser aberto: ") + atual.db.lastError().text();
        if (!abrirBanco(restaurado, sufixo, novo))
            return QStringLiteral("O banco de dados restaurado não pôde ser aberto: ") + restaurado.db.lastError().text();
        return {};
    }

    const OpcoesRestauracao& o_;
    FerramentasPg f_;
    ResultadoRestauracao r_;
    QStringList avisos_;  // told with the success
    QSqlDatabase manut_;
    QString nomeConexao_;
    QVariant oidBanco_;
    QVariant oidNovo_;
};

qint64 Restauracao::linhasGravadas(const QString& banco) const
{
    Conexao c;
    if (!abrirBanco(c, QStringLiteral("_gravadas"), banco)) return -1;
    QSqlQuery q(c.db);
    if (!q.exec(QStringLiteral("SELECT COALESCE(sum(n_tup_ins + n_tup_upd + n_tup_del), 0)::bigint FROM pg_stat_all_tables "
                               "WHERE schemaname NOT IN ('pg_catalog', 'information_schema') AND schemaname !~ '^pg_toast'")) ||
        !q.next())
        return -1;
    return q.value(0).toLongLong();
}

void Restauracao::aguardarSessoesDoBanco(const QString& banco)
{
    for (int i = 0; i < 50; ++i) {
        QSqlQuery q(manut_);
        q.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = :pBANCO AND backend_type = 'client backend'"));
        q.bindValue(QStringLiteral(":pBANCO"), banco);
        if (!q.exec() || !q.next() || q.value(0).toLongLong() == 0) return;
        QThread::msleep(100);
    }
}

bool Restauracao::abrirManutencao(QString* erro)
{
    nomeConexao_ = QStringLiteral("qvr_restauracao_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    manut_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao_);
    manut_.setHostName(o_.conexao.host);
    manut_.setPort(o_.conexao.porta);
    manut_.setUserName(o_.conexao.usuario);
    manut_.setPassword(o_.conexao.senha);
    manut_.setDatabaseName(QStringLiteral("postgres"));
    if (manut_.open()) return true;
    *erro = manut_.lastError().text();
    return false;
}

QString Restauracao::protegerNovo(const QString& novo)
{
    const QString script = ScriptProtecao();
    if (script.isEmpty()) return QStringLiteral("A proteção do banco de dados (protecao-loja.sql) não veio com o programa.");
    QTemporaryFile arq(QDir(PastaBackup(o_.pastaDados)).filePath(QStringLiteral("protecao-XXXXXX.sql")));
    // A write this large goes to the disk at once, and one the disk cut short returns fewer bytes with no
    // error: psql would run the part written, and leave the rest of the protection undone, as success.
    const QByteArray texto = script.toUtf8();
    if (!arq.open() || arq.write(texto) != texto.size() || !arq.flush())
        return QStringLiteral("A proteção do banco de dados não pôde ser gravada em %1. Verifique se a pasta existe, se há "
                              "permissão de gravação nela e espaço livre no disco.")
            .arg(PastaBackup(o_.pastaDados));
    QStringList args = o_.conexao.Argumentos();
    args << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1")
         << QStringLiteral("-v") << QStringLiteral("papel=") + o_.papelEstacoes << QStringLiteral("-v")
         << QStringLiteral("dono=") + o_.conexao.usuario << QStringLiteral("--dbname") << novo << QStringLiteral("--file")
         << arq.fileName();
    const ExecucaoFerramenta e = f_.Executar(QStringLiteral("psql"), args, o_.conexao.senha);
    if (e.Ok()) return {};
    return QStringLiteral("O banco de dados restaurado não pôde ser protegido (as estações teriam o poder do dono nele).") +
           u'\r' + QStringLiteral("Erro: ") + (e.erros.trimmed().isEmpty() ? QStringLiteral("o psql não rodou") : e.erros.trimmed());
}

QString Restauracao::conferirNovo(const QString& novo)
{
    const QString nome = nomeConexao_ + QStringLiteral("_novo");
    QString erro;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        d.setHostName(o_.conexao.host);
        d.setPort(o_.conexao.porta);
        d.setUserName(o_.conexao.usuario);
        d.setPassword(o_.conexao.senha);
        d.setDatabaseName(novo);
        if (!d.open()) erro = QStringLiteral("O banco de dados restaurado não pôde ser aberto: ") + d.lastError().text();
        else erro = ConferirEsquemaRestaurado(d, o_.esquema);
        d.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return erro;
}

QString Restauracao::senhasDoAtual(const QString& banco, const QString& novo)
{
    const auto abrir = [this](Conexao& c, const QString& nome, const QString& qual) { return abrirBanco(c, nome, qual); };
    const auto falhou = [](const QSqlQuery& q) {
        return QStringLiteral("As senhas dos usuários não puderam ser trazidas do banco de dados em uso: ") +
               (q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
    };
    Conexao atual, restaurado;
    if (!abrir(atual, QStringLiteral("_atual"), banco))
        return QStringLiteral("O banco de dados em uso não pôde ser aberto: ") + atual.db.lastError().text();
    QSqlQuery l(atual.db);
    if (!l.exec(QStringLiteral("SELECT to_regclass('public.uctabsenhas') IS NOT NULL"))) return falhou(l);
    if (!l.next() || !l.value(0).toBool()) return {};
    if (!l.exec(QStringLiteral("SELECT s.uciduser, u.uclogin, s.ucpassword FROM public.uctabsenhas s "
                               "JOIN public.uctabusers u ON u.uciduser = s.uciduser")))
        return falhou(l);
    if (!abrir(restaurado, QStringLiteral("_senhas"), novo))
        return QStringLiteral("O banco de dados restaurado não pôde ser aberto: ") + restaurado.db.lastError().text();
    restaurado.db.transaction();
    QSqlQuery g(restaurado.db);
    if (!g.prepare(QStringLiteral("INSERT INTO public.uctabsenhas (uciduser, ucpassword) SELECT u.uciduser, :pSENHA "
                                  "FROM public.uctabusers u WHERE u.uciduser = :pID AND lower(u.uclogin) = lower(:pLOGIN) "
                                  "ON CONFLICT (uciduser) DO NOTHING")))
        return falhou(g);
    while (l.next()) {
        g.bindValue(QStringLiteral(":pSENHA"), l.value(2));
        g.bindValue(QStringLiteral(":pID"), l.value(0));
        g.bindValue(QStringLiteral(":pLOGIN"), l.value(1));
        if (!g.exec()) {
            const QString m = falhou(g);
            restaurado.db.rollback();
            return m;
        }
    }
    if (!restaurado.db.commit()) return QStringLiteral("As senhas dos usuários não puderam ser gravadas no banco restaurado.");
    return {};
}

// The slips' title numbers (nosso número) drawn since the backup are registered at the bank though the
// restored database no longer knows them: each account's counter keeps the higher of the two
// databases', so no new slip takes a number the bank already has. What was moved is told; why the
// counters could not be compared is returned (the restored ones then left as they came).
QString Restauracao::nossoNumeroDoAtual(const QString& banco, const QString& novo)
{
    const auto falhou = [](const QSqlQuery& q) {
        return QStringLiteral("O nosso número dos boletos não pôde ser trazido do banco de dados em uso: ") +
               (q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
    };
    Conexao atual, restaurado;
    if (const QString m = abrirOsDois(atual, restaurado, QStringLiteral("_nosso_numero"), banco, novo); !m.isEmpty())
        return QStringLiteral("O nosso número dos boletos não pôde ser conferido: ") + m + u'.';
    static const QString kExiste = QStringLiteral("SELECT to_regclass('public.nosso_numero') IS NOT NULL");
    QSqlQuery l(atual.db), g(restaurado.db);
    if (!l.exec(kExiste)) return falhou(l);
    if (!l.next() || !l.value(0).toBool()) return {};
    if (!g.exec(kExiste)) return falhou(g);
    if (!g.next() || !g.value(0).toBool()) return {};
    if (!l.exec(QStringLiteral("SELECT numero_conta, digito_conta, numero_agencia, digito_agencia, carteira, "
                               "nosso_numero_seq FROM public.nosso_numero WHERE nosso_numero_seq > 0 ORDER BY lancamento")))
        return falhou(l);
    static const QString kChave = QStringLiteral(
        "numero_conta IS NOT DISTINCT FROM :pCONTA AND digito_conta IS NOT DISTINCT FROM :pDC AND numero_agencia IS NOT "
        "DISTINCT FROM :pAG AND digito_agencia IS NOT DISTINCT FROM :pDA AND carteira IS NOT DISTINCT FROM :pCART");
    QStringList movidos;
    restaurado.db.transaction();
    const auto desfazer = [&](const QSqlQuery& q) {
        const QString m = falhou(q);
        restaurado.db.rollback();
        return m;
    };
    while (l.next()) {
        const auto ligar = [&](QSqlQuery& q) {
            q.bindValue(QStringLiteral(":pCONTA"), l.value(0));
            q.bindValue(QStringLiteral(":pDC"), l.value(1));
            q.bindValue(QStringLiteral(":pAG"), l.value(2));
            q.bindValue(QStringLiteral(":pDA"), l.value(3));
            q.bindValue(QStringLiteral(":pCART"), l.value(4));
            q.bindValue(QStringLiteral(":pSEQ"), l.value(5));
        };
        const qint64 emUso = l.value(5).toLongLong();
        QSqlQuery c(restaurado.db);
        c.prepare(QStringLiteral("SELECT COALESCE(max(nosso_numero_seq), 0), count(*) FROM public.nosso_numero WHERE ") + kChave);
        ligar(c);
        if (!c.exec() || !c.next()) return desfazer(c);
        const qint64 doBackup = c.value(0).toLongLong();
        if (doBackup >= emUso) continue;
        QSqlQuery w(restaurado.db);
        w.prepare(c.value(1).toLongLong() > 0
                      ? QStringLiteral("UPDATE public.nosso_numero SET nosso_numero_seq = :pSEQ WHERE ") + kChave
                      : QStringLiteral("INSERT INTO public.nosso_numero (numero_conta, digito_conta, numero_agencia, "
                                       "digito_agencia, carteira, nosso_numero_seq) VALUES (:pCONTA, :pDC, :pAG, :pDA, "
                                       ":pCART, :pSEQ)"));
        ligar(w);
        if (!w.exec()) return desfazer(w);
        movidos << QStringLiteral("conta %1 carteira %2: %3 (o backup tinha %4)")
                       .arg(l.value(0).toString().trimmed(), l.value(4).toString().trimmed())
                       .arg(emUso)
                       .arg(doBackup);
    }
    if (!restaurado.db.commit())
        return QStringLiteral("O nosso número dos boletos não pôde ser gravado no banco restaurado.");
    if (!movidos.isEmpty())
        avisos_ << QStringLiteral("O nosso número dos boletos seguiu o do banco em uso, pois os boletos feitos depois "
                                    "do backup já estão no banco: ") +
                         movidos.join(QStringLiteral("; ")) + u'.';
    return {};
}

namespace {

// Every object of a database that runs code, outside the catalog and the extensions: its kind, its
// name with its schema (and table, and arguments) and its definition as the server writes it. An
// extension's own objects belong to a superuser (its script's, even for a trusted one); one that the
// restore account made and then added to an extension is still its own, and looked at.
const char* kCodigo =
    "SELECT 'F', format('%I.%I(%s)', n.nspname, p.proname, pg_get_function_identity_arguments(p.oid)), "
    "CASE WHEN p.prokind = 'a' THEN 'AGGREGATE ' || p.oid::regprocedure::text ELSE pg_get_functiondef(p.oid) END "
    "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
    "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') "
    "AND NOT (EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e') "
    "AND coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = p.proowner), false)) "
    // a trigger's state with its definition: one switched off stops what it keeps (an audit copy)
    "UNION ALL SELECT 'T', format('%I.%I.%I', n.nspname, c.relname, t.tgname), pg_get_triggerdef(t.oid) || chr(31) || t.tgenabled::text "
    "FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE NOT t.tgisinternal "
    "UNION ALL SELECT CASE c.relkind WHEN 'm' THEN 'M' ELSE 'V' END, format('%I.%I', n.nspname, c.relname), pg_get_viewdef(c.oid) "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relkind IN ('v', 'm') AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
    "AND NOT (EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype = 'e') "
    "AND coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = c.relowner), false)) "
    "UNION ALL SELECT 'R', format('%I.%I.%I', n.nspname, c.relname, w.rulename), pg_get_ruledef(w.oid) "
    "FROM pg_rewrite w JOIN pg_class c ON c.oid = w.ev_class JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE w.rulename <> '_RETURN' AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
    "UNION ALL SELECT 'P', format('%I.%I.%I', n.nspname, c.relname, y.polname), "
    "concat_ws(' ', y.polcmd, y.polpermissive, y.polroles::text, pg_get_expr(y.polqual, y.polrelid), "
    "pg_get_expr(y.polwithcheck, y.polrelid)) "
    "FROM pg_policy y JOIN pg_class c ON c.oid = y.polrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
    "UNION ALL SELECT 'O', format('%I.%s', n.nspname, o.oid::regoperator), o.oprcode::text "
    "FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') "
    "AND NOT (EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_operator'::regclass AND d.objid = o.oid AND d.deptype = 'e') "
    "AND coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = o.oprowner), false))";

QString NomeDoTipo(const QString& tipo)
{
    if (tipo == u'F') return QStringLiteral("a rotina");
    if (tipo == u'T') return QStringLiteral("o gatilho");
    if (tipo == u'V') return QStringLiteral("a visão");
    if (tipo == u'M') return QStringLiteral("a visão materializada");
    if (tipo == u'R') return QStringLiteral("a regra");
    if (tipo == u'P') return QStringLiteral("a política de linhas");
    return QStringLiteral("o operador");
}

}  // namespace

QString Restauracao::conferirCodigo(const QString& banco, const QString& novo)
{
    Conexao atual, restaurado;
    if (const QString erro = abrirOsDois(atual, restaurado, QStringLiteral("_codigo"), banco, novo); !erro.isEmpty()) return erro;
    const auto ler = [](QSqlDatabase db, QHash<QString, QString>* codigo) {
        QSqlQuery q(db);
        if (!q.exec(QLatin1String(kCodigo))) return false;
        while (q.next()) codigo->insert(q.value(0).toString() + u' ' + q.value(1).toString(), q.value(2).toString());
        return true;
    };
    QHash<QString, QString> emUso, restaurados;
    if (!ler(atual.db, &emUso) || !ler(restaurado.db, &restaurados))
        return QStringLiteral("O código dos bancos de dados não pôde ser lido: ") + restaurado.db.lastError().text();
    QStringList estranhos;
    QStringList trocas;
    for (auto i = restaurados.cbegin(); i != restaurados.cend(); ++i) {
        const QString tipo = i.key().left(1);
        const QString nome = i.key().mid(2);
        const auto e = emUso.constFind(i.key());
        if (e == emUso.cend() || (e.value() != i.value() && (tipo == u'P' || tipo == u'O'))) {
            estranhos << NomeDoTipo(tipo) + u' ' + nome;
            continue;
        }
        if (e.value() == i.value()) continue;
        // the definition in use, as the migration and the protection made it
        if (tipo == u'F') {
            trocas << e.value();
        } else if (tipo == u'V' || tipo == u'M') {
            trocas << QStringLiteral("CREATE OR REPLACE VIEW %1 AS %2").arg(nome, e.value());
        } else {
            // the trigger's or rule's name and its table, each quoted as the server writes them
            const qsizetype ponto = nome.lastIndexOf(u'.');
            const QString tabela = nome.left(ponto);
            const QString gatilho = nome.mid(ponto + 1);
            trocas << QStringLiteral("DROP %1 %2 ON %3").arg(tipo == u'T' ? QStringLiteral("TRIGGER") : QStringLiteral("RULE"),
                                                            gatilho, tabela)
                   << e.value().section(QChar(31), 0, 0);
            // made again as it fires by default; then as the database in use has it
            const QString estado = tipo == u'T' ? e.value().section(QChar(31), 1) : QString();
            if (estado == u'D') trocas << QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER %2").arg(tabela, gatilho);
            else if (estado == u'A') trocas << QStringLiteral("ALTER TABLE %1 ENABLE ALWAYS TRIGGER %2").arg(tabela, gatilho);
            else if (estado == u'R') trocas << QStringLiteral("ALTER TABLE %1 ENABLE REPLICA TRIGGER %2").arg(tabela, gatilho);
        }
    }
    if (!estranhos.isEmpty()) {
        estranhos.sort();
        return QStringLiteral("O backup traz código que este sistema não tem (%1): nada dele foi executado.")
            .arg(estranhos.join(QStringLiteral(", ")));
    }
    if (trocas.isEmpty()) return {};
    restaurado.db.transaction();
    for (const QString& t : trocas) {
        QSqlQuery q(restaurado.db);
        if (!q.exec(t)) {
            const QString erro = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
            restaurado.db.rollback();
            return QStringLiteral("O código do banco restaurado não pôde voltar a ser o deste sistema: ") + erro;
        }
    }
    if (!restaurado.db.commit()) return QStringLiteral("O código do banco restaurado não pôde voltar a ser o deste sistema.");
    return {};
}

QString Restauracao::conferirAlemDoSistema(const QString& novo)
{
    Conexao c;
    if (!abrirBanco(c, QStringLiteral("_alem"), novo))
        return QStringLiteral("O banco de dados restaurado não pôde ser aberto: ") + c.db.lastError().text();
    QSqlQuery q(c.db);
    // (an extension's own schema is its script's)
    if (!q.exec(QStringLiteral(
            "SELECT 'o esquema ' || n.nspname FROM pg_namespace n "
            "WHERE n.nspname NOT IN ('public', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%' "
            "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_namespace'::regclass AND d.objid = n.oid "
            "AND d.deptype = 'e') "
            // row security, which the system never uses: on, the stations would see and write nothing there
            "UNION ALL SELECT format('a segurança de linhas da tabela %I.%I', n.nspname, c.relname) FROM pg_class c "
            "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relrowsecurity OR c.relforcerowsecurity "
            "UNION ALL SELECT format('os privilégios padrão de %s %s', pg_get_userbyid(a.defaclrole), "
            "coalesce('no esquema ' || (SELECT nspname FROM pg_namespace WHERE oid = nullif(a.defaclnamespace, 0)), "
            "'em todo o banco de dados')) FROM pg_default_acl a "
            // everything a restore makes is its account's (--no-owner): one given to another role (the
            // stations', of which the owner is a member) would be dropped, or run, as theirs
            "UNION ALL SELECT format('%s %I.%I, do usuário %s', CASE c.relkind WHEN 'v' THEN 'a visão' "
            "WHEN 'm' THEN 'a visão materializada' WHEN 'S' THEN 'a sequência' "
            "WHEN 'c' THEN 'o tipo' ELSE 'a tabela' END, n.nspname, c.relname, pg_get_userbyid(c.relowner)) "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%' "
            // (a table's indexes and its columns' sequences follow it)
            "AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f', 'c') AND NOT (c.relkind = 'S' AND EXISTS (SELECT 1 "
            "FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype IN ('a', 'i'))) "
            "AND c.relowner <> current_user::text::regrole AND NOT (EXISTS (SELECT 1 FROM pg_depend d WHERE "
            "d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype = 'e') "
            "AND coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = c.relowner), false)) "
            "UNION ALL SELECT format('a rotina %I.%I(%s), do usuário %s', n.nspname, p.proname, "
            "pg_get_function_identity_arguments(p.oid), pg_get_userbyid(p.proowner)) "
            "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND p.proowner <> current_user::text::regrole "
            "AND NOT (EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid "
            "AND d.deptype = 'e') AND coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = p.proowner), false)) "
            "UNION ALL SELECT format('o tipo %I.%I, do usuário %s', n.nspname, t.typname, pg_get_userbyid(t.typowner)) "
            "FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
            "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND t.typtype IN ('d', 'e', 'r', 'm') "
            "AND t.typowner <> current_user::text::regrole AND NOT (EXISTS (SELECT 1 FROM pg_depend d WHERE "
            "d.classid = 'pg_type'::regclass AND d.objid = t.oid AND d.deptype = 'e') "
            "AND coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = t.typowner), false)) "
            "UNION ALL SELECT format('o operador %s, do usuário %s', o.oid::regoperator, pg_get_userbyid(o.oprowner)) "
            "FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace "
            "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND o.oprowner <> current_user::text::regrole "
            "AND NOT (EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_operator'::regclass AND d.objid = o.oid "
            "AND d.deptype = 'e') AND coalesce((SELECT r.rolsuper FROM pg_roles r WHERE r.oid = o.oprowner), false)) "
            "ORDER BY 1")))
        return QStringLiteral("O banco de dados restaurado não pôde ser conferido: ") + q.lastError().text();
    QStringList itens;
    while (q.next()) itens << q.value(0).toString();
    if (itens.isEmpty()) return {};
    return QStringLiteral("O backup traz o que o backup do sistema nunca guarda (%1): ele foi recusado.")
        .arg(itens.join(QStringLiteral("; ")));
}

namespace {

// What a restore runs is the file's entries as they stand. Besides what the restored database holds
// (looked at once it is made), its statements can reach past it through the restoring account: its
// own role and the roles it is a member of (the owner is one of the stations'), the session's role,
// the transaction that keeps a database from being dropped, the server's files and programs. They
// are looked for, before anything runs, in the script pg_restore writes of the same entries with the
// same options, read as the server reads it.

// The first lines of the file's strings that start a table's data ("COPY <table> (...) FROM stdin;"):
// the data follows them, and the server runs whatever comes after that line in the same string once
// the data is in. One that goes on past its line is named in *erro.
QSet<QByteArray> CopiasDoArquivo(const QString& arquivo, QString* erro)
{
    QSet<QByteArray> r;
    QFile f(arquivo);
    const qint64 tamanho = f.size();
    uchar* mapa = tamanho >= 16 && f.open(QIODevice::ReadOnly) ? f.map(0, tamanho) : nullptr;
    if (!mapa) {
        *erro = QStringLiteral("o arquivo %1 não pôde ser lido").arg(arquivo);
        return r;
    }
    const QByteArray dados = QByteArray::fromRawData(reinterpret_cast<const char*>(mapa), tamanho);
    // the header: "PGDMP", the format's version (3 bytes), the size of its integers
    const int bytesInt = uchar(dados[8]);
    if (bytesInt < 1 || bytesInt > 8) {
        *erro = QStringLiteral("o cabeçalho do arquivo %1 não é o de um backup").arg(arquivo);
        return r;
    }
    // a string is its length (a sign byte, then little-endian bytes) and its bytes
    for (qsizetype i = dados.indexOf("COPY "); i >= 0; i = dados.indexOf("COPY ", i + 1)) {
        if (i < 1 + bytesInt || dados[i - 1 - bytesInt] != 0) continue;
        quint64 n = 0;
        for (int k = bytesInt - 1; k >= 0; --k) n = (n << 8) | uchar(dados[i - bytesInt + k]);
        if (n < 5 || n > quint64(tamanho - i)) continue;
        const QByteArray s = QByteArray::fromRawData(dados.constData() + i, qsizetype(n));
        const qsizetype fim = s.indexOf('\n');
        const QByteArray primeira = fim < 0 ? s : s.left(fim);
        if (!primeira.endsWith(" FROM stdin;")) continue;
        if (fim != s.size() - 1 || primeira.indexOf(';') != primeira.size() - 1) {
            *erro = QStringLiteral("a cópia dos dados \"%1\" vem com outros comandos").arg(QString::fromUtf8(primeira));
            return r;
        }
        r.insert(QByteArray(primeira.constData(), primeira.size()));
    }
    return r;
}

bool CaractereDeNome(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || uchar(c) >= 0x80;
}

// The script read statement by statement as the server splits it (strings, quoted names, dollar
// quotes, comments, a routine's BEGIN ATOMIC body, a table's data after its copy line), each
// statement that reaches past the new database named.
class LeitorDoScript {
public:
    // rotinas: the script of the routines' items, which come in first and alone: nothing but their
    // definitions, which run nothing; in the rest's, no routine is made or changed.
    LeitorDoScript(const QSet<QByteArray>& copias, bool rotinas) : copias_(copias), rotinas_(rotinas) {}
    void Linha(const QByteArray& l);
    QStringList Fim()
    {
        if (estado_ != Estado::Normal && estado_ != Estado::Dados) achar(QStringLiteral("um texto sem fim"));
        if (!texto_.trimmed().isEmpty()) achar(QStringLiteral("um comando sem fim: ") + resumo());
        if (!commit_.isEmpty()) commit_.clear();
        return achados_;
    }

private:
    enum class Estado { Normal, Aspas, AspasE, Nome, Dolar, Comentario, Dados };
    void achar(const QString& a)
    {
        if (achados_.size() < 6 && !achados_.contains(a)) achados_ << a;
    }
    QString resumo() const
    {
        QString t = QString::fromUtf8(texto_).simplified();
        return t.size() > 70 ? t.left(70) + QStringLiteral("...") : t;
    }
    void fimDaPalavra()
    {
        if (palavra_.isEmpty()) return;
        const QByteArray p = palavra_.toUpper();
        palavra_.clear();
        if (palavras_.size() < 8) palavras_ << p;
        // a routine's body in the standard's form holds statements of its own up to its END
        if (palavras_.size() >= 2 && (palavras_[0] == "CREATE") &&
            (palavras_.contains("FUNCTION") || palavras_.contains("PROCEDURE"))) {
            if (p == "ATOMIC" && anterior_ == "BEGIN" && atomico_ == 0) atomico_ = 1;
            else if (atomico_ > 0 && (p == "BEGIN" || p == "CASE")) ++atomico_;
            else if (atomico_ > 0 && p == "END") --atomico_;
        }
        anterior_ = p;
    }
    void fimDoComando(const QByteArray& linha, qsizetype depois);
    void acrescentar(char c)
    {
        if (texto_.size() < 4000) texto_ += c;
    }

    const QSet<QByteArray>& copias_;
    const bool rotinas_;
    Estado estado_ = Estado::Normal;
    int profundidade_ = 0;
    int atomico_ = 0;
    QByteArray marca_;
    QByteArray texto_;
    QByteArray palavra_;
    QByteArray anterior_;
    QList<QByteArray> palavras_;
    qsizetype inicio_ = -1;  // the column where the statement began on this line; -1: on an earlier one
    bool dados_ = false;     // the data of a table from the next line on
    int comandos_ = 0;
    QString commit_;
    QStringList achados_;
};

void LeitorDoScript::Linha(const QByteArray& l)
{
    if (estado_ == Estado::Dados) {
        // the data ends at its mark, or at the next item pg_restore writes
        if (l == "\\.\n" || l == "\\." || l.startsWith("-- Name: ") || l.startsWith("-- Data for Name: ")) estado_ = Estado::Normal;
        if (estado_ == Estado::Dados || l.startsWith("\\.")) return;
    }
    if (estado_ == Estado::Normal && (l.startsWith("-- Name: ") || l.startsWith("-- Data for Name: "))) {
        // an item is a string of its own for the server: one that ends inside a statement would
        // have the next one's read as the rest of it
        if (!texto_.trimmed().isEmpty()) {
            achar(QStringLiteral("um item que termina sem ';': ") + resumo());
            texto_.clear();
            palavras_.clear();
            palavra_.clear();
        }
        return;
    }
    if (estado_ == Estado::Normal && texto_.trimmed().isEmpty() && l.startsWith('\\')) {
        // the marks pg_restore puts around the script it writes for psql; no statement of a backup
        static const QRegularExpression marca(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]+\\s*$"));
        if (!marca.match(QString::fromUtf8(l)).hasMatch()) achar(QStringLiteral("o comando do psql ") + QString::fromUtf8(l).trimmed());
        return;
    }
    inicio_ = -1;
    for (qsizetype i = 0; i < l.size(); ++i) {
        const char c = l[i];
        const char d = i + 1 < l.size() ? l[i + 1] : '\0';
        switch (estado_) {
        case Estado::Dados:
            return;
        case Estado::Aspas:
        case Estado::AspasE:
        case Estado::Nome: {
            acrescentar(c);
            const char fecha = estado_ == Estado::Nome ? '"' : '\'';
            if (estado_ == Estado::AspasE && c == '\\') {
                if (d) acrescentar(d);
                ++i;
            } else if (c == fecha) {
                if (d == fecha) {
                    acrescentar(d);
                    ++i;
                } else estado_ = Estado::Normal;
            }
            continue;
        }
        case Estado::Dolar:
            acrescentar(c);
            if (c == '$' && l.mid(i, marca_.size()) == marca_) {
                for (qsizetype k = 1; k < marca_.size(); ++k) acrescentar(l[i + k]);
                i += marca_.size() - 1;
                estado_ = Estado::Normal;
            }
            continue;
        case Estado::Comentario:
            if (c == '/' && d == '*') {
                ++profundidade_;
                ++i;
            } else if (c == '*' && d == '/') {
                ++i;
                if (--profundidade_ == 0) estado_ = Estado::Normal;
            }
            continue;
        case Estado::Normal:
            break;
        }
        if (c == '-' && d == '-') {
            fimDaPalavra();
            break;
        }
        if (c == '/' && d == '*') {
            fimDaPalavra();
            estado_ = Estado::Comentario;
            profundidade_ = 1;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            fimDaPalavra();
            if (!texto_.isEmpty()) acrescentar(' ');
            continue;
        }
        if (texto_.trimmed().isEmpty()) {
            texto_.clear();
            inicio_ = i;
        }
        if (c == '\'') {
            const bool escapes = palavra_.size() == 1 && (palavra_[0] == 'E' || palavra_[0] == 'e');
            if (escapes) palavra_.clear();
            else fimDaPalavra();
            estado_ = escapes ? Estado::AspasE : Estado::Aspas;
            acrescentar(c);
            continue;
        }
        if (c == '"') {
            fimDaPalavra();
            estado_ = Estado::Nome;
            acrescentar(c);
            continue;
        }
        if (c == '$' && palavra_.isEmpty()) {
            qsizetype k = i + 1;
            while (k < l.size() && CaractereDeNome(l[k]) && l[k] != '$' && !(k == i + 1 && l[k] >= '0' && l[k] <= '9')) ++k;
            if (k < l.size() && l[k] == '$') {
                marca_ = l.mid(i, k - i + 1);
                for (qsizetype j = i; j <= k; ++j) acrescentar(l[j]);
                i = k;
                estado_ = Estado::Dolar;
                continue;
            }
        }
        if (c == ';' && atomico_ == 0) {
            fimDaPalavra();
            acrescentar(c);
            fimDoComando(l, i + 1);
            if (dados_) {
                dados_ = false;
                estado_ = Estado::Dados;
                return;
            }
            continue;
        }
        acrescentar(c);
        if (CaractereDeNome(c)) palavra_ += c;
        else fimDaPalavra();
    }
    fimDaPalavra();
    if (!texto_.isEmpty() && !texto_.endsWith(' ')) acrescentar(' ');
}

void LeitorDoScript::fimDoComando(const QByteArray& linha, qsizetype depois)
{
    const QList<QByteArray> p = palavras_;
    const QString texto = QString::fromUtf8(texto_).trimmed();
    const QString r = resumo();
    const qsizetype inicio = inicio_;
    texto_.clear();
    palavras_.clear();
    palavra_.clear();
    anterior_.clear();
    atomico_ = 0;
    if (p.isEmpty()) return;
    const int n = comandos_++;
    if (!commit_.isEmpty()) {
        // the transaction that keeps the databases from being dropped ends only after everything
        achar(commit_);
        commit_.clear();
    }
    const QByteArray& a = p[0];
    const QByteArray b = p.value(1);
    const QByteArray c = p.value(2);
    static const QSet<QByteArray> globais{"ROLE", "USER", "GROUP", "DATABASE", "TABLESPACE", "SYSTEM", "SUBSCRIPTION", "EVENT"};
    static const QSet<QByteArray> proibidos{"RESET", "DO", "CALL", "LOAD", "REASSIGN", "EXECUTE", "PREPARE", "DISCARD",
                                            "GRANT", "REVOKE", "ROLLBACK", "ABORT", "SAVEPOINT", "RELEASE", "START", "END",
                                            "CHECKPOINT", "DEALLOCATE", "IMPORT"};
    if (a == "BEGIN" && n == 0 && p.size() == 1) return;
    if (a == "COMMIT" && p.size() == 1) {
        commit_ = QStringLiteral("o comando ") + r;
        return;
    }
    // a routine's code runs only once it is compared with the program's: made only among the
    // routines' items, which hold nothing else
    static const QSet<QByteArray> codigo{"AGGREGATE", "LANGUAGE", "TRUSTED", "PROCEDURAL", "TRANSFORM"};
    const bool rotina = a == "CREATE" && (b == "FUNCTION" || b == "PROCEDURE" ||
                                          (b == "OR" && c == "REPLACE" && (p.value(3) == "FUNCTION" || p.value(3) == "PROCEDURE")));
    if (rotinas_ ? !rotina && a != "SET" && a != "SELECT"
                 : rotina || (a == "ALTER" && (b == "FUNCTION" || b == "PROCEDURE" || b == "ROUTINE" || b == "AGGREGATE")) ||
                       (a == "CREATE" && (codigo.contains(b) || (b == "OR" && c == "REPLACE" && codigo.contains(p.value(3)))))) {
        achar(QStringLiteral("o comando ") + r);
        return;
    }
    if (rotina) return;
    if (a == "BEGIN" || a == "COMMIT" || proibidos.contains(a) || ((a == "ALTER" || a == "CREATE" || a == "DROP") && globais.contains(b)) ||
        (a == "DROP" && b == "OWNED") || ((a == "COMMENT" || a == "SECURITY") && p.contains("ON") &&
                                          globais.contains(p.value(p.indexOf("ON") + 1)))) {
        achar(QStringLiteral("o comando ") + r);
        return;
    }
    if (a == "SET") {
        // the session's own settings as pg_restore writes them; never its role nor how text is read
        static const QRegularExpression ajuste(QStringLiteral("^SET\\s+(?:SESSION\\s+|LOCAL\\s+)?([A-Za-z_]+)\\s*(?:=|\\s+TO\\s)\\s*(.*?)\\s*;$"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QSet<QString> livres{QStringLiteral("statement_timeout"), QStringLiteral("lock_timeout"),
                                          QStringLiteral("idle_in_transaction_session_timeout"), QStringLiteral("transaction_timeout"),
                                          QStringLiteral("check_function_bodies"), QStringLiteral("xmloption"),
                                          QStringLiteral("client_min_messages"), QStringLiteral("row_security"),
                                          QStringLiteral("default_tablespace"), QStringLiteral("default_table_access_method"),
                                          QStringLiteral("search_path"), QStringLiteral("default_with_oids")};
        static const QSet<QString> codificacoes{QStringLiteral("UTF8"), QStringLiteral("UTF-8"), QStringLiteral("SQL_ASCII"),
                                                QStringLiteral("LATIN1"), QStringLiteral("LATIN9"), QStringLiteral("WIN1252")};
        const QRegularExpressionMatch m = ajuste.match(texto);
        const QString nome = m.captured(1).toLower();
        QString valor = m.captured(2);
        valor.remove(u'\'');
        if (m.hasMatch() && (livres.contains(nome) || (nome == QLatin1String("client_encoding") && codificacoes.contains(valor.toUpper())) ||
                             (nome == QLatin1String("standard_conforming_strings") && valor.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)))
            return;
        achar(QStringLiteral("o comando ") + r);
        return;
    }
    if (a == "SELECT") {
        // pg_restore's own: the path of names, a sequence's value, a large object's parts
        static const QRegularExpression seu(QStringLiteral(
            "^SELECT pg_catalog\\.(?:set_config\\('search_path', '(?:[^']|'')*', false\\)|setval\\('(?:[^']|'')*', -?\\d+, (?:true|false)\\)|"
            "lo_create\\('\\d+'\\)|lo_open\\('\\d+', \\d+\\)|lowrite\\(0, '[^']*'\\)|lo_close\\(0\\));$"));
        if (!seu.match(texto).hasMatch()) achar(QStringLiteral("o comando ") + r);
        return;
    }
    if (a == "COPY") {
        // a table's data, on the line that the file's copy string is, and nothing after it
        const bool soNaLinha = inicio == 0 && linha.mid(depois).trimmed().isEmpty();
        if (soNaLinha && copias_.contains(linha.left(depois)) && p.size() >= 2 && !texto.contains(QLatin1String(" PROGRAM "), Qt::CaseInsensitive))
            dados_ = true;
        else achar(QStringLiteral("o comando ") + r);
        return;
    }
}

}  // namespace

QString Restauracao::conferirComandos(const QString& dump, const QStringList& opcoes, const QStringList& listas)
{
    const QString pasta = PastaBackup(o_.pastaDados);
    QString erro;
    const QSet<QByteArray> copias = CopiasDoArquivo(dump, &erro);
    if (!erro.isEmpty()) return QStringLiteral("O backup traz comandos que o backup do sistema nunca tem (%1): nada dele foi executado.").arg(erro);
    const QString script = QDir(pasta).filePath(QStringLiteral("restauracao_%1.sql").arg(QUuid::createUuid().toString(QUuid::Id128)));
    struct Limpa {
        QString arquivo;
        ~Limpa() { QFile::remove(arquivo); }
    } limpa{script};
    QStringList achados;
    for (const QString& lista : listas) {
        if (!CriarApenasDono(script)) return QStringLiteral("O arquivo %1 não pôde ser criado.").arg(script);
        const ExecucaoFerramenta e =
            f_.Executar(QStringLiteral("pg_restore"),
                        QStringList(opcoes) << QStringLiteral("--use-list") << lista << QStringLiteral("--file") << script << dump, QString());
        QFile f(script);
        if (!e.Ok() || !f.open(QIODevice::ReadOnly)) {
            const QString motivo = MotivoDoPgRestore(e.erros);
            return QStringLiteral("O backup não pôde ser lido: ") + (motivo.isEmpty() ? e.erros.trimmed() : motivo);
        }
        LeitorDoScript leitor(copias, lista == listas.first());
        while (!f.atEnd()) leitor.Linha(f.readLine());
        achados << leitor.Fim();
    }
    if (achados.isEmpty()) return {};
    return QStringLiteral("O backup traz comandos que o backup do sistema nunca tem (%1): nada dele foi executado. Restaure um "
                          "backup feito pelo sistema.")
        .arg(achados.join(QStringLiteral("; ")));
}

QStringList Restauracao::foraDoNovo()
{
    // (only what this account may change: other databases of the server come and go with other work)
    QSqlQuery q(manut_);
    q.prepare(QStringLiteral(
        "SELECT format('o banco de dados %s (%s, dono %s, conexões %s, limite %s, modelo %s, acesso %s)', d.datname, d.oid, "
        "pg_get_userbyid(d.datdba), d.datallowconn, d.datconnlimit, d.datistemplate, d.datacl) FROM pg_database d "
        "WHERE d.oid IN (:pATUAL, :pNOVO) "
        "UNION ALL SELECT format('as configurações %s do usuário %s no banco de dados %s', s.setconfig, "
        "coalesce(pg_get_userbyid(nullif(s.setrole, 0)), '*'), coalesce((SELECT datname FROM pg_database WHERE oid = s.setdatabase), '*')) "
        "FROM pg_db_role_setting s WHERE s.setdatabase IN (:pATUAL, :pNOVO) "
        "OR s.setrole = (SELECT oid FROM pg_roles WHERE rolname = current_user) "
        "UNION ALL SELECT format('o usuário %s (%s, entra %s, limite %s, validade %s)', r.rolname, r.oid, r.rolcanlogin, "
        "r.rolconnlimit, r.rolvaliduntil) FROM pg_roles r WHERE r.rolname = current_user ORDER BY 1"));
    q.bindValue(QStringLiteral(":pATUAL"), oidBanco_);
    q.bindValue(QStringLiteral(":pNOVO"), oidNovo_);
    QStringList r;
    if (!q.exec()) return r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

QString Restauracao::conferirForaDoNovo(const QStringList& antes, const QString& banco)
{
    const QStringList depois = foraDoNovo();
    QStringList mudou;
    for (const QString& l : antes)
        if (!depois.contains(l)) mudou << l;
    for (const QString& l : depois)
        if (!antes.contains(l)) mudou << l;
    // the account's password, which no catalog shows it: a new login with it
    {
        Conexao c;
        if (!abrirBanco(c, QStringLiteral("_senha"), QStringLiteral("postgres")))
            mudou << QStringLiteral("a senha do usuário %1").arg(o_.conexao.usuario);
    }
    if (antes.isEmpty() || depois.isEmpty()) mudou << QStringLiteral("os bancos de dados e os usuários do servidor (não puderam ser lidos)");
    if (mudou.isEmpty()) return {};
    // the database in use under its own name again, found by its oid
    QSqlQuery q(manut_);
    q.prepare(QStringLiteral("SELECT d.datname FROM pg_database d WHERE d.oid = :pOID AND d.datname <> :pNOME "
                             "AND NOT EXISTS (SELECT 1 FROM pg_database e WHERE e.datname = :pNOME)"));
    q.bindValue(QStringLiteral(":pOID"), oidBanco_);
    q.bindValue(QStringLiteral(":pNOME"), banco);
    if (q.exec() && q.next()) sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ident(q.value(0).toString()), ident(banco)), nullptr);
    return QStringLiteral("O backup traz comandos que mudam o que está fora dele no servidor (%1): ele foi recusado. Confira "
                          "esses itens com o responsável pelo servidor.")
        .arg(mudou.join(QStringLiteral("; ")));
}

// What earlier restores left in the backup folder: the dumps taken out of an archive, the lists and
// the protection's copies of a restore that was ended before it cleaned up (a day old: never those of
// a restore running now), and all but the newest safety dumps. The file being restored stays.
void LimparPastaBackup(const QString& pasta, const QString& emUso)
{
    constexpr int kSegurancasGuardadas = 5;
    const QDir d(pasta);
    const QString manter = QFileInfo(emUso).canonicalFilePath();
    const QDateTime limite = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& f : d.entryInfoList({QStringLiteral("restauracao_*.backup"), QStringLiteral("restauracao_*.lista"),
                                               QStringLiteral("restauracao_*.sql"),
                                               QStringLiteral("protecao-*.sql")},
                                              QDir::Files))
        if (f.lastModified() < limite && f.canonicalFilePath() != manter) QFile::remove(f.filePath());
    const QFileInfoList segurancas =
        d.entryInfoList({QStringLiteral("BackupSEGURANCA_*.backup")}, QDir::Files, QDir::Time);  // newest first
    for (qsizetype i = kSegurancasGuardadas; i < segurancas.size(); ++i)
        if (segurancas[i].canonicalFilePath() != manter) QFile::remove(segurancas[i].filePath());
}

ResultadoRestauracao Restauracao::Rodar()
{
    const QString banco = o_.conexao.banco;
    const QString pasta = PastaBackup(o_.pastaDados);
    if (!PastaApenasDono(pasta)) return falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
    if (!f_.Disponivel() || f_.Programa(QStringLiteral("pg_restore")).isEmpty()) return falha(kMsgSemFerramentas);
    if (o_.esquema.isEmpty()) return falha(ConferirEsquemaRestaurado(QSqlDatabase(), o_.esquema));
    // One restore of a database at a time (the button pressed again while the program stayed open
    // starts a second run): two would share the new database and the safety dump's name. The lock
    // is the maintenance connection's, and goes with it.
    QString erro;
    if (!abrirManutencao(&erro)) return falha(QStringLiteral("Não foi possível conectar ao servidor: ") + erro);
    {
        QSqlQuery q(manut_);
        q.prepare(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(:pCHAVE))"));
        q.bindValue(QStringLiteral(":pCHAVE"), QStringLiteral("qvr-restauracao:") + banco);
        if (!q.exec() || !q.next() || !q.value(0).toBool()) {
            r_.emAndamento = true;
            return falha(QStringLiteral("O backup não foi restaurado: outra restauração do banco de dados %1 está em andamento; "
                                        "nada foi alterado.")
                             .arg(banco));
        }
    }
    LimparPastaBackup(pasta, o_.arquivo);
    passo(QStringLiteral("Conferindo o arquivo de backup..."));
    ArquivoRestauracao a = VerificarArquivoRestauracao(o_.arquivo, f_, pasta);
    if (!a.ok) return falha(a.erro);
    struct Limpa {
        ArquivoRestauracao& a;
        ~Limpa()
        {
            if (a.temporario) QFile::remove(a.dump);
        }
    } limpa{a};

    // What is written into the database in use from now on is in no safety dump: a station that opens
    // the program while the backup is restored, and closes it before the swap, would lose it.
    aguardarSessoesDoBanco(banco);
    const qint64 gravadasAntes = linhasGravadas(banco);
    passo(QStringLiteral("Gravando o backup de segurança..."));
    // never over an earlier safety dump (the file being restored may be one of them)
    const QString base = QStringLiteral("BackupSEGURANCA_%1").arg(o_.agora().toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss")));
    r_.dumpSeguranca = QDir(pasta).filePath(base + QStringLiteral(".backup"));
    for (int n = 2; QFileInfo::exists(r_.dumpSeguranca); ++n)
        r_.dumpSeguranca = QDir(pasta).filePath(QStringLiteral("%1_%2.backup").arg(base).arg(n));
    QStringList args = o_.conexao.Argumentos();
    args << QStringLiteral("--format") << QStringLiteral("custom")
         << ExclusoesDoBackup(o_.papelEstacoes.isEmpty() ? o_.conexao.usuario : o_.papelEstacoes)
         << QStringLiteral("--file") << r_.dumpSeguranca << QStringLiteral("--dbname") << banco;
    const ExecucaoFerramenta seg = CriarApenasDono(r_.dumpSeguranca)
                                       ? f_.Executar(QStringLiteral("pg_dump"), args, o_.conexao.senha)
                                       : ExecucaoFerramenta{false, -1, QStringLiteral("o arquivo %1 não pôde ser criado").arg(r_.dumpSeguranca), {}};
    if (!seg.Ok()) {
        QFile::remove(r_.dumpSeguranca);
        r_.dumpSeguranca.clear();
        return falha(QStringLiteral("O backup de segurança não pôde ser gravado; nada foi alterado.") + u'\r' +
                     QStringLiteral("Erro: ") + seg.erros);
    }
    const QString guardado = u'\r' + QStringLiteral("O backup de segurança do banco em uso está em %1.").arg(r_.dumpSeguranca);
    LimparPastaBackup(pasta, o_.arquivo);

    const QString novo = banco + QStringLiteral("_restauracao");
    const QString antigo = banco + QStringLiteral("_antigo_") + o_.agora().toString(QStringLiteral("yyyyMMddHHmmss"));
    sql(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(ident(novo)), nullptr);
    passo(QStringLiteral("Criando o banco de dados novo..."));
    if (!sql(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(ident(novo)), &erro))
        return falha(QStringLiteral("O banco de dados novo não pôde ser criado; nada foi alterado.") + u'\r' +
                     QStringLiteral("Erro: ") + erro + guardado);
    auto descartarNovo = [&] { sql(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(ident(novo)), nullptr); };

    passo(QStringLiteral("Restaurando o backup..."));
    // pg_restore speaks to the new database only: no meta-command, no other connection. The grants of
    // the dumped database name the roles of the server it came from: the restored database belongs to
    // whoever restores it, and the audit trail's protection is applied again on it
    // (scripts/protecao-loja.sql).
    QStringList ra = o_.conexao.Argumentos();
    // An entry's text is run as it stands, whatever kind the list gives it: one transaction, in which
    // no database can be dropped or made, and what it changed outside the new database is looked at
    // before anything else.
    QStringList como{QStringLiteral("--single-transaction"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges")};
    // The guard of the stations' statements (an event trigger and its routine) is the server
    // administrator's: the owner may not make it, and the protection makes it again.
    // The routines' items come in first and alone, and are compared with the program's (made as the
    // database in use has them, or the backup refused) before anything can run them: the rest after.
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    const QStringList listas{QDir(pasta).filePath(QStringLiteral("restauracao_%1_rotinas.lista").arg(id)),
                             QDir(pasta).filePath(QStringLiteral("restauracao_%1.lista").arg(id))};
    struct LimpaLista {
        QStringList arquivos;
        ~LimpaLista()
        {
            for (const QString& a : arquivos) QFile::remove(a);
        }
    } limpaLista{listas};
    // Nor what a backup of the system leaves out, which a dump made otherwise (pg_dump by hand) holds:
    // the protection makes it again.
    const QStringList deixados = esquemasDeixados();
    static const QRegularExpression esquemaDoItem(QStringLiteral("^\\d+; \\d+ \\d+ (?:[A-Z]+ )+(\\S+) "));
    static const QRegularExpression oEsquema(QStringLiteral("^\\d+; \\d+ \\d+ (?:(?:COMMENT|ACL) - )?SCHEMA (?:- )?(\\S+) "));
    static const QRegularExpression daRotina(QStringLiteral("^\\d+; \\d+ \\d+ (?:FUNCTION|PROCEDURE) "));
    {
        const ExecucaoFerramenta l = f_.Executar(QStringLiteral("pg_restore"), {QStringLiteral("--list"), a.dump}, QString());
        QStringList itens[2];
        for (const QString& linha : l.saida.split(u'\n')) {
            if (linha.contains(QLatin1String(" EVENT TRIGGER ")) || linha.contains(QLatin1String(" FUNCTION public qvr_protecao_ddl()")))
                continue;
            if (deixados.contains(esquemaDoItem.match(linha).captured(1)) || deixados.contains(oEsquema.match(linha).captured(1)))
                continue;
            itens[daRotina.match(linha).hasMatch() ? 0 : 1] << linha;
        }
        bool gravadas = l.Ok();
        for (int i = 0; i < 2 && gravadas; ++i) {
            QFile f(listas[i]);
            // every byte counted: a list the disk cut short would be read as the backup's fault
            const QByteArray texto = itens[i].join(u'\n').toUtf8() + '\n';
            gravadas = CriarApenasDono(listas[i]) && f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       f.write(texto) == texto.size() && platform::TudoNoDisco(f);
        }
        if (!gravadas) {
            descartarNovo();
            const QString verifique =
                l.Ok() ? QStringLiteral(" Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.")
                       : QString();
            return falha(QStringLiteral("A lista do backup não pôde ser gravada em %1; o banco de dados em uso não foi alterado.")
                             .arg(pasta) +
                         verifique + u'\r' + l.erros.trimmed() + guardado);
        }
    }
    if (const QString m = conferirComandos(a.dump, como, listas); !m.isEmpty()) {
        descartarNovo();
        return falha(m + u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
    }
    ra << QStringLiteral("--exit-on-error") << como;
    {
        QSqlQuery q(manut_);
        q.prepare(QStringLiteral("SELECT (SELECT oid FROM pg_database WHERE datname = :pATUAL), "
                                 "(SELECT oid FROM pg_database WHERE datname = :pNOVO)"));
        q.bindValue(QStringLiteral(":pATUAL"), banco);
        q.bindValue(QStringLiteral(":pNOVO"), novo);
        if (q.exec() && q.next()) {
            oidBanco_ = q.value(0);
            oidNovo_ = q.value(1);
        }
    }
    const QStringList fora = foraDoNovo();
    const auto restaurar = [&](const QString& lista) {
        return f_.Executar(QStringLiteral("pg_restore"),
                           QStringList(ra) << QStringLiteral("--use-list") << lista << QStringLiteral("--dbname") << novo << a.dump,
                           o_.conexao.senha);
    };
    ExecucaoFerramenta rest = restaurar(listas[0]);
    QString codigo;
    if (rest.Ok()) {
        codigo = conferirCodigo(banco, novo);
        if (codigo.isEmpty()) rest = restaurar(listas[1]);
    }
    if (const QString m = conferirForaDoNovo(fora, banco); !m.isEmpty()) {
        descartarNovo();
        return falha(m + u'\r' + QStringLiteral("O banco de dados em uso não foi trocado.") + guardado);
    }
    if (!codigo.isEmpty()) {
        descartarNovo();
        return falha(codigo + u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
    }
    if (!rest.Ok()) {
        descartarNovo();
        const QString motivo = MotivoDoPgRestore(rest.erros);
        return falha(QStringLiteral("O backup não pôde ser restaurado; o banco de dados em uso não foi alterado.") + u'\r' +
                     (motivo.isEmpty() ? QString() : QStringLiteral("No backup, ") + motivo + u'\r') + QStringLiteral("Erro: ") +
                     rest.erros + guardado);
    }
    passo(QStringLiteral("Conferindo as tabelas restauradas..."));
    if (const QString m = conferirAlemDoSistema(novo); !m.isEmpty()) {
        descartarNovo();
        return falha(m + u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
    }
    if (const QString m = conferirNovo(novo); !m.isEmpty()) {
        descartarNovo();
        return falha(m + u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
    }
    passo(QStringLiteral("Conferindo o código restaurado..."));
    if (const QString m = conferirCodigo(banco, novo); !m.isEmpty()) {
        descartarNovo();
        return falha(m + u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
    }
    if (!o_.papelEstacoes.isEmpty()) {
        passo(QStringLiteral("Protegendo o banco de dados restaurado..."));
        if (const QString m = protegerNovo(novo); !m.isEmpty()) {
            descartarNovo();
            return falha(m + u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
        }
        if (const QString m = senhasDoAtual(banco, novo); !m.isEmpty()) {
            descartarNovo();
            return falha(m + u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
        }
    }
    // the database in use may be what the restore is mending: its counters unread stop nothing
    if (const QString m = nossoNumeroDoAtual(banco, novo); !m.isEmpty())
        avisos_ << m + QStringLiteral(" Confira o último nosso número de cada conta com o banco antes de emitir boletos.");
    if (o_.antesDaTroca) o_.antesDaTroca();

    passo(QStringLiteral("Trocando o banco de dados..."));
    QStringList outras;
    try {
        outras = OutrasConexoes(manut_, banco);
    } catch (const std::exception& e) {
        outras << QString::fromUtf8(e.what());
    }
    if (!outras.isEmpty()) {
        descartarNovo();
        return falha(MensagemOutrasConexoes(outras) + u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
    }
    if (!sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ident(banco), ident(antigo)), &erro)) {
        descartarNovo();
        return falha(QStringLiteral("O banco de dados em uso não pôde ser substituído (há conexões abertas?); ele não foi "
                                    "alterado.") +
                     u'\r' + QStringLiteral("Erro: ") + erro + guardado);
    }
    // Renamed, the old database has no one else on it (the rename waits for that), and what every
    // session that left it wrote is counted.
    if (const qint64 depois = linhasGravadas(antigo); gravadasAntes >= 0 && depois >= 0 && depois != gravadasAntes) {
        sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ident(antigo), ident(banco)), nullptr);
        descartarNovo();
        return falha(QStringLiteral("Uma estação gravou no banco de dados durante a restauração, depois do backup de "
                                    "segurança: o backup não foi restaurado, para que nada do que ela gravou se perca. "
                                    "Feche o sistema nas outras estações e restaure o backup de novo.") +
                     u'\r' + QStringLiteral("O banco de dados em uso não foi alterado.") + guardado);
    }
    if (!sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ident(novo), ident(banco)), &erro)) {
        sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ident(antigo), ident(banco)), nullptr);
        descartarNovo();
        return falha(QStringLiteral("O banco de dados restaurado não pôde tomar o lugar do antigo, que voltou a ser usado.") +
                     u'\r' + QStringLiteral("Erro: ") + erro + guardado);
    }
    if (!sql(QStringLiteral("DROP DATABASE %1").arg(ident(antigo)), &erro))
        r_.passos << QStringLiteral("O banco de dados antigo ficou guardado como %1: %2").arg(antigo, erro);
    r_.ok = true;
    r_.mensagem = QStringLiteral("Backup restaurado com sucesso! O backup de segurança do banco anterior está em %1.")
                      .arg(r_.dumpSeguranca);
    for (const QString& a : std::as_const(avisos_)) r_.mensagem += u'\r' + a;
    return r_;
}

}  // namespace

ResultadoRestauracao RestaurarBanco(const OpcoesRestauracao& opcoes)
{
    Restauracao x(opcoes);
    return x.Rodar();
}

QString DonoNecessario(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pg_get_userbyid(d.datdba) FROM pg_database d WHERE d.datname = current_database() "
                               "AND NOT pg_has_role(current_user, d.datdba, 'USAGE')")))
        throw std::runtime_error(q.lastError().text().toStdString());
    return q.next() ? q.value(0).toString() : QString();
}

QSqlDatabase AdicionarConexao(const QString& nome, const ConexaoPg& conexao)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(conexao.host);
    db.setPort(conexao.porta);
    db.setUserName(conexao.usuario);
    db.setPassword(conexao.senha);
    db.setDatabaseName(conexao.banco);
    return db;
}

QString ConferirContaDono(const ConexaoPg& conexao, const ContaDono& conta)
{
    const QString nome = QStringLiteral("qvr-restauracao-dono");
    QString recusa;
    {
        ConexaoPg comoDono = conexao;
        comoDono.usuario = conta.usuario;
        comoDono.senha = conta.senha;
        QSqlDatabase db = AdicionarConexao(nome, comoDono);
        if (!db.open()) {
            recusa = QStringLiteral("O usuário %1 ou a senha digitada não conferem no banco de dados %2: nada foi restaurado. "
                                    "Confira o usuário e a senha do dono do banco de dados.")
                         .arg(conta.usuario, conexao.banco);
        } else {
            try {
                if (const QString dono = DonoNecessario(db); !dono.isEmpty())
                    recusa = QStringLiteral("O usuário %1 não é o dono do banco de dados %2 (%3): nada foi restaurado.")
                                 .arg(conta.usuario, conexao.banco, dono);
            } catch (const std::exception& e) {
                recusa = QString::fromUtf8(e.what());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return recusa;
}

QString ArquivoContaDono(const QString& pastaDados)
{
    const QString aqui = QDir(pastaDados).filePath(QStringLiteral("pg-dono"));
    if (QFileInfo(aqui).isFile()) return aqui;
    // the embedded installation keeps it in its cluster's folder, which its marker names
    const TMemIniFile marca(QDir(pastaDados).filePath(QStringLiteral("pg-embutido")));
    const QString cluster = marca.ReadString(QStringLiteral("BancoDados"), QStringLiteral("Pasta"), {}).trimmed();
    return cluster.isEmpty() ? QString() : QDir(cluster).filePath(QStringLiteral("pg-dono"));
}

std::optional<ContaDono> LerContaDono(const QString& pastaDados)
{
    const QString arquivo = ArquivoContaDono(pastaDados);
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile() || !QFileInfo(arquivo).isReadable()) return std::nullopt;
    const TMemIniFile ini(arquivo);
    ContaDono c;
    c.usuario = ini.ReadString(QStringLiteral("BancoDados"), QStringLiteral("Usuario"), {}).trimmed();
    c.senha = ini.ReadString(QStringLiteral("BancoDados"), QStringLiteral("Senha"), {}).trimmed();
    if (c.usuario.isEmpty() || c.senha.isEmpty()) return std::nullopt;
    return c;
}

QString ScriptProtecao()
{
    QFile f(QStringLiteral(":/qvr/protecao-loja.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString ArquivoResultadoRestauracao(const QString& pastaDados)
{
    return QDir(PastaBackup(pastaDados)).filePath(QStringLiteral("restauracao.resultado"));
}

void GravarResultadoRestauracao(const QString& pastaDados, const ResultadoRestauracao& r)
{
    QDir().mkpath(PastaBackup(pastaDados));
    QFile f(ArquivoResultadoRestauracao(pastaDados));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream t(&f);
    t << (r.ok ? "OK" : "FALHA") << '\n' << r.mensagem;
}

AvisoRestauracao TomarResultadoRestauracao(const QString& pastaDados)
{
    AvisoRestauracao a;
    QFile f(ArquivoResultadoRestauracao(pastaDados));
    if (!f.open(QIODevice::ReadOnly)) return a;
    const QString t = QString::fromUtf8(f.readAll());
    f.close();
    f.remove();
    a.existe = true;
    a.ok = t.startsWith(QLatin1String("OK\n"));
    a.mensagem = t.section(u'\n', 1);
    return a;
}

}  // namespace exchange

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace exchange {

QStringList ArgumentosRestauracao(const PedidoRestauracao& p)
{
    const OpcoesRestauracao& o = p.opcoes;
    const bool comDono = !o.papelEstacoes.isEmpty();
    QStringList a{QStringLiteral("restaurar"), QStringLiteral("--arquivo"), o.arquivo, QStringLiteral("--pasta-dados"),
                  o.pastaDados, QStringLiteral("--host"), o.conexao.host, QStringLiteral("--porta"),
                  QString::number(o.conexao.porta), QStringLiteral("--usuario-banco"),
                  comDono ? o.papelEstacoes : o.conexao.usuario, QStringLiteral("--banco"),
                  o.conexao.banco, QStringLiteral("--versao"), QString::number(o.versaoServidor)};
    if (comDono) a << QStringLiteral("--usuario-dono") << o.conexao.usuario;
    if (!o.caminhoPostgres.isEmpty()) a << QStringLiteral("--caminho-postgres") << o.caminhoPostgres;
    if (p.aguardarPid > 0) a << QStringLiteral("--aguardar-pid") << QString::number(p.aguardarPid);
    if (!p.usuarioSistema.isEmpty()) a << QStringLiteral("--usuario") << p.usuarioSistema;
    if (!p.arquivoSenha.isEmpty()) a << QStringLiteral("--arquivo-senha") << p.arquivoSenha;
    if (!p.programa.isEmpty()) a << QStringLiteral("--reiniciar") << p.programa << p.argumentos;
    return a;
}

bool LerArgumentosRestauracao(const QStringList& args, PedidoRestauracao* p, QString* erro)
{
    OpcoesRestauracao& o = p->opcoes;
    QString dono;
    int i = args.value(0) == QLatin1String("restaurar") ? 1 : 0;
    for (; i < args.size(); ++i) {
        const QString& k = args[i];
        if (k == QLatin1String("--reiniciar")) {
            p->programa = args.value(i + 1);
            p->argumentos = args.mid(i + 2);
            break;
        }
        const QString v = args.value(i + 1);
        ++i;
        if (k == QLatin1String("--arquivo")) o.arquivo = v;
        else if (k == QLatin1String("--pasta-dados")) o.pastaDados = v;
        else if (k == QLatin1String("--host")) o.conexao.host = v;
        else if (k == QLatin1String("--porta")) o.conexao.porta = v.toInt();
        else if (k == QLatin1String("--usuario-banco")) o.conexao.usuario = v;
        else if (k == QLatin1String("--usuario")) p->usuarioSistema = v;
        else if (k == QLatin1String("--usuario-dono")) dono = v.trimmed();
        else if (k == QLatin1String("--arquivo-senha")) p->arquivoSenha = v;
        else if (k == QLatin1String("--banco")) o.conexao.banco = v;
        else if (k == QLatin1String("--versao")) o.versaoServidor = v.toInt();
        else if (k == QLatin1String("--caminho-postgres")) o.caminhoPostgres = v;
        else if (k == QLatin1String("--aguardar-pid")) p->aguardarPid = v.toLongLong();
        else {
            if (erro) *erro = QStringLiteral("Opção desconhecida: %1").arg(k);
            return false;
        }
    }
    o.conexao.senha = qEnvironmentVariable(kVariavelSenhaRestauracao);
    p->sessao = qEnvironmentVariable(kVariavelSessaoRestauracao);
    p->senhaUsuario = qEnvironmentVariable(kVariavelSenhaUsuarioRestauracao);
    if (o.arquivo.isEmpty() || o.pastaDados.isEmpty() || o.conexao.banco.isEmpty() || o.conexao.porta <= 0) {
        if (erro) *erro = QStringLiteral("Informe --arquivo, --pasta-dados, --banco e --porta.");
        return false;
    }
    if (!dono.isEmpty()) {
        // the database's steps as its owner, the stations' role named for the protection
        if (o.conexao.usuario.trimmed().isEmpty()) {
            if (erro) *erro = QStringLiteral("Informe --usuario-banco (o usuário das estações) com --usuario-dono.");
            return false;
        }
        o.papelEstacoes = o.conexao.usuario.trimmed();
        o.conexao.usuario = dono;
        o.conexao.senha = qEnvironmentVariable(kVariavelSenhaDono);
        if (o.conexao.senha.isEmpty())
            if (const auto c = LerContaDono(o.pastaDados); c && c->usuario == dono) o.conexao.senha = c->senha;
        if (o.conexao.senha.isEmpty()) {
            if (erro)
                *erro = QStringLiteral("A senha do dono do banco de dados (%1) não foi dada: ponha-a na variável %2 (na "
                                       "instalação local, ela está no arquivo pg-dono da pasta do banco de dados local, que só "
                                       "a conta dele lê).")
                            .arg(dono, QString::fromLatin1(kVariavelSenhaDono));
            return false;
        }
    }
    return true;
}

bool IniciarRestauracao(const QString& ferramenta, const PedidoRestauracao& p, QString* erro)
{
    QProcess proc;
    proc.setProgram(ferramenta);
    proc.setArguments(ArgumentosRestauracao(p));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // the owner's password under its own name, never as the stations' one
    if (p.opcoes.papelEstacoes.isEmpty()) env.insert(QString::fromLatin1(kVariavelSenhaRestauracao), p.opcoes.conexao.senha);
    else env.insert(QString::fromLatin1(kVariavelSenhaDono), p.opcoes.conexao.senha);
    if (!p.sessao.isEmpty()) env.insert(QString::fromLatin1(kVariavelSessaoRestauracao), p.sessao);
    if (!p.senhaUsuario.isEmpty()) env.insert(QString::fromLatin1(kVariavelSenhaUsuarioRestauracao), p.senhaUsuario);
    // never a terminal's: a password it waits for comes only from the program's session
    proc.setStandardInputFile(QProcess::nullDevice());
    for (const auto& [k, v] : p.ambiente) env.insert(k, v);
    proc.setProcessEnvironment(env);
    proc.setStandardOutputFile(QProcess::nullDevice());
    proc.setStandardErrorFile(QDir(PastaBackup(p.opcoes.pastaDados)).filePath(QStringLiteral("restauracao.log")));
    QDir().mkpath(PastaBackup(p.opcoes.pastaDados));
    if (proc.startDetached()) return true;
    if (erro) *erro = QStringLiteral("O programa de restauração (%1) não pôde ser iniciado.").arg(ferramenta);
    return false;
}

QString ProgramaBackup()
{
    const QString aoLado = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qvr-backup"));
    if (QFileInfo(aoLado).isExecutable()) return aoLado;
    // the build tree keeps it in its own folder
    const QString build = QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral("../exchange/qvr-backup"));
    if (QFileInfo(build).isExecutable()) return QDir::cleanPath(build);
    return QStandardPaths::findExecutable(QStringLiteral("qvr-backup"));
}

}  // namespace exchange
