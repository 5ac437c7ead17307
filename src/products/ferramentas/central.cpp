/*
 * Carries purchase entries from the chain's central PostgreSQL server into this store's stock over
 * two connections, a local one and a remote one the caller opens from the stored settings. An item
 * moves through the state of its ConfereEntradas row: BaixarEntradas inserts it with conferido and
 * arquivado both false, then ConfirmarEntradas sets the first or ArquivarItem the second, and both
 * refuse a row that has already left the new state. Remote access starts from the store's CNPJ,
 * which LojaCentral turns into the number that selects the server's per-store columns. Refusals
 * travel as ECentral with a Portuguese text, but a failure on a single downloaded item is counted
 * instead of thrown.
 */
#include "products/ferramentas/central.h"

#include "platform/decimal.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ferramentas {

namespace {
// Settings group shared by LerConfiguracaoCentral and GravarSenhaCentral; the password is written
// and read under the same group and key.
const QString kGrupoCentral = QStringLiteral("Central");
// First line of both connection refusals, the one for a missing host and the one
// FalhaConexaoCentral builds; details follow it after a carriage return.
const QString kSemConexaoCentral =
    QStringLiteral("Impossivel Conectar ao Servidor remoto! tente  novamente mais tarde!");

// A copied column of ConfereEntradas into its history, by name.
const char* const kColunasConfere[] = {"emissao", "numero_entrada", "codigo_fornecedor", "nome_fornecedor",
                                       "codigo_produto", "nome_produto", "qtd", "custo", "ml", "preco_vista",
                                       "preco_prazo", "total_vista", "total_prazo", "historico", "conferido",
                                       "arquivado"};
}  // namespace

// Throws only for a store without a row at this station. A missing host passes through here and is
// refused later by AbrirConexaoCentral, so the other settings can still be read and shown.
ConfiguracaoCentral LerConfiguracaoCentral(QSqlDatabase db, int estacao, int loja)
{
    ConfiguracaoCentral c;
    // COALESCE keeps two cases apart: a NULL host comes back as a valid value, so an invalid
    // result means that no row matched the station and store.
    const QVariant host = funcoes::ValorSQL(
        QStringLiteral("SELECT COALESCE(exportadados_servidor, '') FROM parametros_nota WHERE estacao = :pEst AND loja = :pLoja"),
        {{QStringLiteral(":pEst"), estacao}, {QStringLiteral(":pLoja"), loja}}, db);
    if (!host.isValid())
        throw ECentral(QStringLiteral("Os parâmetros da loja %1 não foram encontrados nesta estação (%2), verifique!")
                           .arg(loja)
                           .arg(estacao));
    c.host = host.toString().trimmed();
    c.porta = platform::Settings::value(kGrupoCentral, QStringLiteral("Porta"), 5432).toInt();
    c.banco = platform::Settings::value(kGrupoCentral, QStringLiteral("Banco")).toString();
    c.usuario = platform::Settings::value(kGrupoCentral, QStringLiteral("Usuario")).toString();
    const QString senha = platform::Settings::value(kGrupoCentral, QStringLiteral("Senha")).toString();
    // The setting holds the output of Segredos::proteger, so it has to pass through revelar before
    // it can serve as a password. From here on the struct carries the plain text.
    c.senha = platform::Segredos::revelar(senha);
    c.sslmode = platform::Settings::value(kGrupoCentral, QStringLiteral("SSLMode"), QStringLiteral("prefer")).toString().trimmed();
    const QDate d = QDate::fromString(
        platform::Settings::value(kGrupoCentral, QStringLiteral("DataInicial"), QStringLiteral("03/08/2021")).toString(),
        QStringLiteral("dd/MM/yyyy"));
    // A date that does not parse as dd/MM/yyyy leaves the struct's own default in place. An
    // invalid date would otherwise reach the download's emissao filter.
    if (d.isValid()) c.inicio = d;
    return c;
}

// Counterpart of the read in LerConfiguracaoCentral: proteger here and revelar there must change
// together, or passwords already stored become unreadable.
void GravarSenhaCentral(const QString& senha)
{
    platform::Settings::setValue(kGrupoCentral, QStringLiteral("Senha"), platform::Segredos::proteger(senha));
}

// Searches the lower-cased error for known English fragments of libpq and the server, and the
// first match wins, so the order of the tests matters. A message in another language matches none
// of them and ends in the last line with its own words. The texts carry no final full stop because
// FalhaConexaoCentral adds it.
QString MotivoFalhaConexao(const QString& erro)
{
    const QString e = erro.toLower();
    const auto tem = [&](const char* t) { return e.contains(QLatin1String(t)); };
    if (tem("connection refused"))
        return QStringLiteral("o servidor recusou a conexão: não há banco de dados atendendo nesse endereço e porta "
                              "(confira a porta e se o serviço do servidor está ativo)");
    if (tem("timeout expired") || tem("timed out"))
        return QStringLiteral("o servidor não respondeu a tempo (confira o endereço, a rede e o firewall)");
    if (tem("could not translate host name") || tem("name or service not known") || tem("nodename nor servname"))
        return QStringLiteral("o endereço do servidor não foi encontrado (confira o nome do servidor)");
    if (tem("no route to host") || tem("network is unreachable"))
        return QStringLiteral("não há caminho de rede até o servidor (confira a rede e o endereço)");
    if (tem("password authentication failed") || tem("authentication failed"))
        return QStringLiteral("o servidor recusou o usuário ou a senha");
    if (tem("no password supplied") || tem("password is required"))
        return QStringLiteral("o servidor exige uma senha e nenhuma foi informada");
    // Has to stay above the bare "ssl" test: the server's pg_hba.conf refusal can itself mention
    // SSL, and would then be reported as a failed secure connection.
    if (tem("no pg_hba.conf entry"))
        return QStringLiteral("o servidor não aceita conexões desta máquina com esse usuário (pg_hba.conf do servidor)");
    // Both fragments are required because "does not exist" is shared with the role message. An
    // error such as: role "ana" does not exist, lacks the word "database", falls through here and
    // is caught by the next test.
    if (tem("database") && tem("does not exist")) return QStringLiteral("o banco de dados informado não existe no servidor");
    if (tem("role") && tem("does not exist")) return QStringLiteral("o usuário informado não existe no servidor");
    if (tem("too many connections") || tem("remaining connection slots"))
        return QStringLiteral("o servidor atingiu o limite de conexões; tente de novo em instantes");
    if (tem("ssl")) return QStringLiteral("a conexão segura (SSL) com o servidor falhou: ") + erro.trimmed();
    return QStringLiteral("o servidor respondeu: ") + erro.simplified();
}

// Joins three parts with carriage returns: the general refusal, the data tried and the translated
// reason. The password is not among the values shown. User and database go into one arg call, so a
// percent sign inside the user name is not taken for the next placeholder.
QString FalhaConexaoCentral(const ConfiguracaoCentral& cfg, const QString& erro)
{
    return kSemConexaoCentral + u'\r' +
           QStringLiteral("Servidor %1, porta %2, usuário \"%3\", banco \"%4\".")
               .arg(cfg.host.trimmed())
               .arg(cfg.porta)
               .arg(cfg.usuario, cfg.banco) +
           u'\r' + QStringLiteral("Motivo: ") + MotivoFalhaConexao(erro) + u'.';
}

// The connection is registered under nomeConexao in Qt's global list, and the result is a handle
// to it. It stays registered even when this function throws, which is why the next call begins by
// removing the name.
QSqlDatabase AbrirConexaoCentral(const ConfiguracaoCentral& cfg, const QString& nomeConexao)
{
    // Qt expects no QSqlDatabase or QSqlQuery to be still using a connection when it is removed. A
    // caller that reconnects under the same name must first let go of the handles from the earlier
    // call, since they stop working here.
    if (QSqlDatabase::contains(nomeConexao)) QSqlDatabase::removeDatabase(nomeConexao);
    QSqlDatabase r = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao);
    r.setHostName(cfg.host.trimmed());
    r.setPort(cfg.porta);
    r.setDatabaseName(cfg.banco);
    r.setUserName(cfg.usuario);
    r.setPassword(cfg.senha);
    static const QStringList modos = {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                      QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    // The setting is free text and is joined into a semicolon-separated option string, so only
    // libpq's six known modes get through. Anything else becomes "prefer", and extra options
    // cannot slip in with it.
    const QString ssl = modos.contains(cfg.sslmode) ? cfg.sslmode : QStringLiteral("prefer");
    // connect_timeout is in seconds: an unreachable server holds the caller for about ten seconds
    // per address tried instead of the system's much longer network timeout.
    r.setConnectOptions(QStringLiteral("connect_timeout=10;sslmode=") + ssl);
    // Must come before open(): without a host libpq tries the local machine, and the store's own
    // database could answer in place of the central one.
    if (cfg.host.trimmed().isEmpty())
        throw ECentral(kSemConexaoCentral + u'\r' + QStringLiteral("Informe o endereço do servidor central."));
    // Both error texts are passed on because the fragments MotivoFalhaConexao looks for may stand
    // in either the database's or the driver's part.
    if (!r.open()) throw ECentral(FalhaConexaoCentral(cfg, r.lastError().databaseText() + u' ' + r.lastError().driverText()));
    QSqlQuery q(r);
    if (!q.exec(QStringLiteral("SET client_encoding TO 'UTF8'"))) throw ECentral(FalhaConexaoCentral(cfg, q.lastError().text()));
    return r;
}

// Compares text only, without resolving names. " LocalHost " gives true after trimming and
// lower-casing, and so does a path starting with a slash, libpq's form for a socket folder; the
// server's own network name gives false even when typed on the server itself.
bool HostDoServidor(const QString& hostPrincipal)
{
    const QString h = hostPrincipal.trimmed().toLower();
    return h.isEmpty() || h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") ||
           h == QLatin1String("::1") || h.startsWith(QLatin1Char('/'));
}

int LojaCentral(QSqlDatabase remoto, const QString& cnpj)
{
    const QVariant v = funcoes::ValorSQL(QStringLiteral("select codigo from loja where cnpj = :pcnpj"),
                                         {{QStringLiteral(":pcnpj"), cnpj}}, remoto);
    bool ok = false;
    const int n = v.toInt(&ok);
    // Zero, negative and non-numeric codes are refused along with a missing row, because
    // BaixarEntradas pastes this number into column names, where only a positive integer makes
    // sense.
    if (!v.isValid() || !ok || n <= 0) throw ECentral(QStringLiteral("Loja não encontrada no Servidor!"));
    return n;
}

// Works item by item, each with its own local transaction and its own remote update, so one bad
// item does not hold back the rest. A failure in LojaCentral or in the opening query lies outside
// that loop and reaches the caller as an exception.
ResultadoDownload BaixarEntradas(QSqlDatabase local, QSqlDatabase remoto, const QString& cnpj, const QDate& inicio,
                                 const std::function<void(qint64)>& aposGravarLocal)
{
    const int n = LojaCentral(remoto, cnpj);
    const QString sn = QString::number(n);  // a number read from the server, never typed text
    QSqlQuery itens(remoto);
    // The store number completes three column names: store 3 reads loja3 and valor_loja3 and
    // filters on atualizou3. Amounts are cast to text so their decimals arrive exactly as stored,
    // without passing through a double. The order of the columns is fixed by the v[...] indexes
    // used below: 11 is the quantity and 12 the total.
    funcoes::Executa(itens,
                     QStringLiteral("select entrad1.emissao, entrad2.pk, entrad1.numero, entrad1.codigo_fornecedor, "
                                    "entrad1.nome_fornecedor, entrad2.codigo_produto, entrad2.nome_produto, "
                                    "entrad2.custo_un::text, entrad2.ml::text, entrad2.preco_venda_vista::text, "
                                    "entrad2.preco_venda_prazo::text, entrad2.loja%1::text as loja, "
                                    "entrad2.valor_loja%1::text as valor_total from entrad2, entrad1 "
                                    "where entrad1.numero = entrad2.numero and entrad2.atualizou%1 = false "
                                    "and entrad1.online = true and entrad1.emissao >= :pData order by entrad2.pk")
                         .arg(sn),
                     {{QStringLiteral(":pData"), inicio}});
    struct ItemCentral {
        QVariantList valores;
        qint64 pk = 0;
    };
    // The whole result is copied into memory first, so the reading has ended before the loop
    // starts sending updates over the same remote connection.
    std::vector<ItemCentral> lista;
    while (itens.next()) {
        ItemCentral it;
        for (int i = 0; i < itens.record().count(); ++i) it.valores << itens.value(i);
        it.pk = itens.value(1).toLongLong();
        lista.push_back(std::move(it));
    }
    ResultadoDownload r;
    for (const ItemCentral& it : lista) {
        const QVariantList& v = it.valores;
        try {
            // the conference counts whole units: a fraction would go into the stock rounded, unsaid
            const QString qtd = v[11].isNull() ? QStringLiteral("0") : v[11].toString().trimmed();
            // Compares the value with its whole part: "2.000" equals 2 and passes, while "2.5"
            // against 2 throws. The catch below counts it as a failure, and since the item is
            // never flagged the next download meets it again.
            if (const Decimal d = Decimal::fromString(qtd); d.truncateTo(0) != d)
                throw ECentral(QStringLiteral("O item %1 (%2) da entrada nº %3 do servidor central tem a quantidade %4, "
                                              "e a conferência só recebe quantidades inteiras: corrija a entrada no "
                                              "servidor central; o item fica para o próximo download.")
                                   .arg(v[5].toString(), v[6].toString().trimmed(), v[2].toString(),
                                        d.toShortString(QLatin1Char(','))));
            // Set inside the transaction but counted after it, so a row that was rolled back does
            // not enter baixados.
            bool novo = false;
            funcoes::EmTransacao(local, [&] {
                QSqlQuery ins(local);
                // The quantity goes through NUMERIC before INTEGER because PostgreSQL does not
                // cast a text such as "2.000" straight to an integer. The conflict clause relies
                // on a unique key over loja_central and pk_central.
                funcoes::Executa(
                    ins,
                    QStringLiteral("INSERT INTO ConfereEntradas (emissao, numero_entrada, codigo_fornecedor, "
                                   "nome_fornecedor, codigo_produto, nome_produto, qtd, custo, ml, preco_vista, "
                                   "preco_prazo, total_vista, conferido, arquivado, loja_central, pk_central) VALUES "
                                   "(:pEmissao, :pNumero, :pForn, :pNomeForn, :pCod, :pNome, "
                                   "CAST(CAST(:pQtd AS NUMERIC) AS INTEGER), CAST(:pCusto AS NUMERIC), "
                                   "CAST(:pMl AS NUMERIC), CAST(:pVista AS NUMERIC), CAST(:pPrazo AS NUMERIC), "
                                   "CAST(:pTotal AS NUMERIC), false, false, :pLoja, :pPk) "
                                   "ON CONFLICT (loja_central, pk_central) DO NOTHING RETURNING pk"),
                    {{QStringLiteral(":pEmissao"), v[0]},
                     {QStringLiteral(":pNumero"), v[2]},
                     {QStringLiteral(":pForn"), v[3]},
                     {QStringLiteral(":pNomeForn"), v[4]},
                     {QStringLiteral(":pCod"), v[5]},
                     {QStringLiteral(":pNome"), v[6]},
                     {QStringLiteral(":pQtd"), v[11].isNull() ? QVariant(QStringLiteral("0")) : v[11]},
                     {QStringLiteral(":pCusto"), v[7]},
                     {QStringLiteral(":pMl"), v[8]},
                     {QStringLiteral(":pVista"), v[9]},
                     {QStringLiteral(":pPrazo"), v[10]},
                     {QStringLiteral(":pTotal"), v[12]},
                     {QStringLiteral(":pLoja"), n},
                     {QStringLiteral(":pPk"), it.pk}});
                // RETURNING yields a row only for a real insert. On a conflict there is none, novo
                // stays false, and the item still goes on to be flagged on the server.
                novo = ins.next();
                if (aposGravarLocal) aposGravarLocal(it.pk);
            });
            if (novo) ++r.baixados;
            // A failure here leaves the local row committed, so an item can count in both baixados
            // and falhas. With three items, one fine, one whose flagging fails and one with
            // quantity 2.5, the result is baixados 2, marcados 1, falhas 2. The next download
            // finds the second already here and adds only to marcados.
            funcoes::ExecuteSQL(QStringLiteral("update entrad2 set atualizou%1=true where pk= :pPk").arg(sn),
                                {{QStringLiteral(":pPk"), it.pk}}, remoto);
            ++r.marcados;
        } catch (const std::exception& e) {
            ++r.falhas;
            r.ultimoErro = funcoes::MensagemErroUsuario(e);
        }
    }
    return r;
}

// Locks the chosen rows, creates missing products, checks the stock limit, updates the registry,
// posts the stock and copies the rows to the history, in that order. Ticked rows that are already
// confirmed, archived or gone are skipped silently, so the result may be smaller than pks.size();
// a repeated pk counts once.
int ConfirmarEntradas(UFuncoesProdutos::ServicoEstoque& servico, const std::vector<int>& pks, const QDate& hoje)
{
    // The connection comes from the stock service itself, so that what Movimentar writes belongs
    // to the transaction opened here and is undone with it.
    QSqlDatabase db = servico.Banco();
    if (pks.empty()) return 0;
    QStringList lista;
    for (int pk : pks) lista << QString::number(pk);
    int feitos = 0;
    funcoes::EmTransacao(db, [&] {
        feitos = 0;
        QSqlQuery linhas(db);
        // FOR UPDATE makes a second station confirming the same rows wait. Under read committed
        // PostgreSQL then tests the WHERE again, finds conferido true and drops them, so the goods
        // do not enter stock twice.
        funcoes::Executa(linhas,
                         QStringLiteral("SELECT pk, codigo_produto, qtd, numero_entrada FROM ConfereEntradas WHERE pk = "
                                        "ANY(CAST(:pPks AS INTEGER[])) AND conferido = false AND arquivado = false "
                                        "ORDER BY codigo_produto, pk FOR UPDATE"),
                         {{QStringLiteral(":pPks"), QStringLiteral("{") + lista.join(QLatin1Char(',')) + QStringLiteral("}")}});
        struct LinhaConfere {
            int pk;
            qint64 codigo;
            int qtd;
            QVariant numero;
        };
        std::vector<LinhaConfere> ls;
        while (linhas.next())
            ls.push_back({linhas.value(0).toInt(), linhas.value(1).toLongLong(), linhas.value(2).toInt(), linhas.value(3)});
        if (ls.empty()) return;
        // Later statements use these locked rows and not the list received; otherwise a row left
        // out by the filter above would still be priced, flagged and copied.
        QStringList confirmadas, codigos;
        for (const LinhaConfere& l : ls) {
            confirmadas << QString::number(l.pk);
            codigos << QString::number(l.codigo);
        }
        // A PostgreSQL array literal bound as a single parameter: rows 10 and 12 become {10,12}.
        const QVariant pksConfirmadas = QStringLiteral("{") + confirmadas.join(QLatin1Char(',')) + QStringLiteral("}");
        // Products in code order: the row locks of every posting are taken in one order.
        funcoes::ExecuteSQL(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM produtos WHERE codigo = ANY(CAST(:pCods AS "
                                           "BIGINT[])) ORDER BY codigo FOR UPDATE) t"),
                            {{QStringLiteral(":pCods"), QStringLiteral("{") + codigos.join(QLatin1Char(',')) + QStringLiteral("}")}}, db);
        // The registry's defaults for new products only.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ncm, "
                                           "codigo_perfil_fiscal, codigo_perfil_fiscal_sat, ativo) SELECT DISTINCT ON "
                                           "(c.codigo_produto) c.codigo_produto, c.nome_produto, 'UN', 0, 0, '61091000', 1, 1, "
                                           "true FROM ConfereEntradas c WHERE c.pk = ANY(CAST(:pPks AS INTEGER[])) AND NOT "
                                           "EXISTS (SELECT 1 FROM produtos p WHERE p.codigo = c.codigo_produto) ORDER BY "
                                           "c.codigo_produto, c.pk"),
                            {{QStringLiteral(":pPks"), pksConfirmadas}}, db);
        // A stock the column cannot hold (a row's whole number may be larger than it) would end the
        // confirmation in the server's overflow: told by the product and its figures, nothing changed.
        std::vector<std::pair<qint64, Decimal>> entradas;
        for (const LinhaConfere& l : ls) entradas.emplace_back(l.codigo, Decimal::fromInt(l.qtd));
        // Throwing here also rolls back the products just inserted, which is what makes the
        // message's "nada foi lançado" true.
        if (const auto fora = UFuncoesProdutos::EstoqueQueNaoCabe(db, entradas))
            throw ECentral(QStringLiteral("O produto %1 (%2) tem estoque %3 e os itens marcados trazem %4: o estoque passaria "
                                          "a %5, fora do limite (deve ser menor que %6); nada foi lançado. Corrija a entrada "
                                          "no servidor central ou arquive o item.")
                               .arg(QString::number(fora->codigo), fora->nome.trimmed(), fora->atual.toShortString(u','),
                                    fora->variacao.toShortString(u','), fora->Novo().toShortString(u','),
                                    fora->limite.toStringBR(0, true)));
        // Name, cost, margin and price of a product's last row; its quantities summed into the order point.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos p SET nome = u.nome_produto, custo = u.custo, ml = u.ml, "
                                           "preco_vista = u.preco_vista, ponto_pedido = COALESCE(p.ponto_pedido, 0) + u.qtd, "
                                           "ultima_entrada = :pHoje FROM (SELECT DISTINCT ON (codigo_produto) codigo_produto, "
                                           "nome_produto, custo, ml, preco_vista, sum(COALESCE(qtd, 0)) OVER (PARTITION BY "
                                           "codigo_produto) AS qtd FROM ConfereEntradas WHERE pk = ANY(CAST(:pPks AS "
                                           "INTEGER[])) ORDER BY codigo_produto, pk DESC) u WHERE p.codigo = u.codigo_produto"),
                            {{QStringLiteral(":pHoje"), hoje}, {QStringLiteral(":pPks"), pksConfirmadas}}, db);
        // Stock row by row through the stock service, each with its history.
        for (const LinhaConfere& l : ls) {
            UFuncoesProdutos::Movimento m;
            m.codigo = l.codigo;
            m.variacao = Decimal::fromInt(l.qtd);
            m.motivo = QStringLiteral("Conferencia Entrada Nº ") + l.numero.toString();
            m.ultimaEntrada = hoje;
            servico.Movimentar(m);
        }
        QStringList cols;
        for (const char* c : kColunasConfere) cols << QLatin1String(c);
        // One list serves as both the INSERT's target and the SELECT's source, which keeps the two
        // in step. A name added to kColunasConfere must exist in both tables.
        const QString lc = cols.join(QStringLiteral(", "));
        // Runs before the copy so that the history rows are stored with conferido already true.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE ConfereEntradas SET conferido = true WHERE pk = ANY(CAST(:pPks AS INTEGER[]))"),
                            {{QStringLiteral(":pPks"), pksConfirmadas}}, db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO CONFEREENTRADASHISTORICO (") + lc + QStringLiteral(") SELECT ") + lc +
                                QStringLiteral(" FROM ConfereEntradas WHERE pk = ANY(CAST(:pPks AS INTEGER[])) ORDER BY pk"),
                            {{QStringLiteral(":pPks"), pksConfirmadas}}, db);
        feitos = int(ls.size());
    });
    return feitos;
}

// The state is tested inside the UPDATE itself, so if two stations archive the same row, or one
// archives while another confirms, only the first takes effect and the archiving that comes too
// late gets false.
bool ArquivarItem(QSqlDatabase db, int pk)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("update confereentradas set arquivado = true where pk = :nPK and arquivado = false "
                                    "and conferido = false RETURNING pk"),
                     {{QStringLiteral(":nPK"), pk}});
    return q.next();
}

// Uses the same filter as ConfirmarEntradas, so what is listed here is what can still be
// confirmed. The braces fill EntradaNova by position: the SELECT's columns and the struct's fields
// must keep one order. The price travels as text into Decimal to stay exact.
std::vector<EntradaNova> EntradasNovas(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select pk, emissao, numero_entrada, codigo_produto, nome_produto, qtd, "
                                       "preco_vista::text, historico from ConfereEntradas where conferido = false and "
                                       "arquivado = false order by emissao, codigo_produto"));
    std::vector<EntradaNova> r;
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), Decimal::fromString(q.value(6).toString()),
                     q.value(7).toString()});
    return r;
}

// The issue date is delivered as text but sorted by the real column; sorted as text, 01/02 would
// come before 31/01.
std::shared_ptr<report::VisaoDados> EntradasArquivadas(QSqlDatabase db)
{
    QSqlQuery a(db);
    report::PrepararConsultaExata(a);
    funcoes::Executa(a, QStringLiteral("select to_char(emissao, 'DD/MM/YYYY') AS emissao_texto, numero_entrada, codigo_produto, nome_produto, qtd "
                                       "from ConfereEntradas "
                                       "where ARQUIVADO = true order by emissao, codigo_produto"));
    return report::VisaoDados::daConsulta(a);
}

// Reads the history copies written by ConfirmarEntradas, not the live rows. Both ends of the
// period are included, and a start later than the end gives an empty view.
std::shared_ptr<report::VisaoDados> RegistroEntradas(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    funcoes::Executa(q,
                     QStringLiteral("select to_char(emissao, 'DD/MM/YYYY') AS emissao_texto, numero_entrada, codigo_produto, nome_produto, qtd, "
                                    "preco_vista, historico "
                                    "from CONFEREENTRADASHISTORICO where emissao between :De and :Ate order by emissao, "
                                    "codigo_produto"),
                     {{QStringLiteral(":De"), de}, {QStringLiteral(":Ate"), ate}});
    return report::VisaoDados::daConsulta(q);
}

// Looks the store up by CNPJ directly, without LojaCentral, so an unknown store gives an empty
// list and no exception. DISTINCT reduces the rows of one day to a single date, and both ends of
// the period count.
QList<QDate> DatasTransferidas(QSqlDatabase remoto, const QString& cnpj, const QDate& de, const QDate& ate)
{
    QList<QDate> d;
    QSqlQuery q(remoto);
    funcoes::Executa(q,
                     QStringLiteral("select distinct data, cast('SIM' as varchar(3)) as Transferido from "
                                    "EstoqueConsolidado where CNPJ = :pCnpj and DATA between :pDe and :pAte order by data"),
                     {{QStringLiteral(":pCnpj"), cnpj}, {QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}});
    while (q.next()) d << q.value(0).toDate();
    return d;
}

}  // namespace ferramentas
