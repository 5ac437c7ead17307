// The declaration format: the marks and fragments, the checks in their order with message and
// focus, the variant chosen; and every statement of every declared report prepared by the server
// with each optional fragment alone and all together, its result holding every field the layout,
// the totals, the groups and the grid name; and no caption of a layout cut by its box.
#include "apoio_declarados.h"

#include "platform/pg/erro_banco.h"
#include "support/durante_transacao.h"
#include "support/legendas_declaradas.h"
#include "support/leitura_zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QRegularExpression>
#include <QSqlDriver>

#include <libpq-fe.h>

#include <set>

using namespace relatorios;

namespace {

// The statement with :names as $n, as the server prepares it.
QString comPosicionais(const QString& sql)
{
    // The lookbehind leaves casts alone: in "a = :pDe AND b::date < :pde" neither colon of "::"
    // matches, so the result is "a = $1 AND b::date < $1".
    static const QRegularExpression nome(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    QStringList vistos;
    QString r;
    qsizetype ultimo = 0;
    for (auto it = nome.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString n = m.captured(1).toLower();
        // Names are compared in lower case and a repeated one keeps its first position, so a value
        // used twice in a statement is still one parameter for the server.
        if (!vistos.contains(n)) vistos << n;
        r += sql.mid(ultimo, m.capturedStart() - ultimo) + QStringLiteral("$%1").arg(vistos.indexOf(n) + 1);
        ultimo = m.capturedEnd();
    }
    // The tail after the last name; a statement without names comes back unchanged, since ultimo
    // is still 0.
    return r + sql.mid(ultimo);
}

// The fields an expression names (outside quotes, not Param.x or Report.x).
QStringList camposDaExpressao(const QString& expressao)
{
    QString semTextos = expressao;
    // Quoted literals go first, or the words of a printed text would be taken for fields the
    // statement has to return.
    semTextos.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    QStringList r;
    // The dot belongs to the pattern so that Param.x is caught as one word and dropped whole by
    // its prefix. From "'Total ' + nome + Param.pDe" only "nome" is left.
    static const QRegularExpression ident(QStringLiteral("[A-Za-z_][A-Za-z0-9_.]*"));
    for (auto it = ident.globalMatch(semTextos); it.hasNext();) {
        const QString i = it.next().captured(0);
        if (!i.startsWith(QLatin1String("Param."), Qt::CaseInsensitive) && !i.startsWith(QLatin1String("Report."), Qt::CaseInsensitive))
            r << i.toLower();
    }
    return r;
}

// Gathers in lower case what a variant expects of its rows. Columns and lines hold expressions and
// go through camposDaExpressao; the grid and the group hold a bare field name and are taken as
// they are. The set removes the repetitions, so a missing field is reported once per statement.
std::set<QString> camposUsados(const VarianteDecl& v)
{
    std::set<QString> r;
    for (const auto& c : v.colunas)
        for (const QString& f : camposDaExpressao(c.expressao)) r.insert(f);
    for (const auto& l : v.linhas)
        for (const QString& f : camposDaExpressao(l.expressao)) r.insert(f);
    for (const auto& g : v.grade) r.insert(g.campo.toLower());
    if (!v.campoGrupo.isEmpty()) r.insert(v.campoGrupo.toLower());
    return r;
}

}  // namespace

// Preparing makes the server parse a statement and resolve its tables, columns and types without
// running it, so no filter values are needed. A wrong name inside an optional fragment therefore
// shows here even if no other test turns that filter on.
TEST(DeclaracaoRelatorio, DeclaracoesPreparamComCadaFragmento)
{
    apoio_declarados::prepararDeclarados();
    QSqlDatabase db = apoio_declarados::bancoDeclarados();
    // The driver's handle is a QVariant that holds a PGconn*, so constData() points to that
    // pointer and one dereference gives the connection. This holds only for a connection of the
    // PostgreSQL driver; it stays owned by the driver and must not be closed here.
    PGconn* conn = *static_cast<PGconn* const*>(db.driver()->handle().constData());
    int preparados = 0;
    // With an empty registry the loops below would check nothing.
    ASSERT_FALSE(Declaracoes().todas().empty());
    for (const Declaracao* d : Declaracoes().todas())
        for (const VarianteDecl& v : d->variantes) {
            ASSERT_FALSE(v.consultas.empty()) << d->classe.toStdString();
            const std::set<QString> usados = camposUsados(v);
            EXPECT_FALSE(usados.empty()) << d->classe.toStdString();
            for (const ConsultaDecl& c : v.consultas)
                for (const MontadorConsulta& m : combinacoes(*d, c)) {
                    const QByteArray sql = comPosicionais(m.sql()).toUtf8();
                    const QByteArray nome = "declarado_" + QByteArray::number(++preparados);
                    // No parameter types are given, so the server infers each one from its use; a
                    // parameter whose type it cannot determine is an error here as well.
                    PGresult* p = PQprepare(conn, nome.constData(), sql.constData(), 0, nullptr);
                    ASSERT_EQ(PQresultStatus(p), PGRES_COMMAND_OK)
                        << d->classe.toStdString() << ": " << PQresultErrorMessage(p) << "\n" << sql.constData();
                    PQclear(p);
                    // The description carries the names of the result's columns but no rows, which
                    // is enough to compare them with the fields used.
                    PGresult* desc = PQdescribePrepared(conn, nome.constData());
                    std::set<QString> colunas;
                    // Lower case on both sides, so an alias quoted with capitals still meets the
                    // field of the layout.
                    for (int i = 0; i < PQnfields(desc); ++i) colunas.insert(QString::fromUtf8(PQfname(desc, i)).toLower());
                    PQclear(desc);
                    // the printed rows come from the first statement
                    if (&c == &v.consultas.front()) {
                        // Checked for every combination and not just once, because a fragment
                        // could also change the columns the statement returns. Statements after
                        // the first only have to prepare.
                        for (const QString& u : usados)
                            EXPECT_TRUE(colunas.count(u)) << d->classe.toStdString() << ": " << u.toStdString() << " fora de\n"
                                                          << sql.constData();
                    }
                    // Prepared statements live as long as the connection, which the other tests
                    // share, so each is released once checked. PQexec's own result has to be
                    // cleared too.
                    PQclear(PQexec(conn, ("DEALLOCATE " + nome).constData()));
                }
        }
    // the statements of the lists' choices
    for (const Declaracao* d : Declaracoes().todas())
        for (const FiltroDecl& f : d->filtros) {
            if (f.tipo != TipoFiltro::Lista) continue;
            ASSERT_FALSE(f.lista.isEmpty()) << d->classe.toStdString() << ": " << f.nome.toStdString();
            // The list's statement is wrapped as a query of its own so that it goes through the
            // same combinations as the printed ones; a list may depend on another filter's
            // parameter.
            for (const MontadorConsulta& m : combinacoes(*d, ConsultaDecl{f.nome, f.lista})) {
                const QByteArray sql = comPosicionais(m.sql()).toUtf8();
                const QByteArray nome = "declarado_" + QByteArray::number(++preparados);
                PGresult* p = PQprepare(conn, nome.constData(), sql.constData(), 0, nullptr);
                ASSERT_EQ(PQresultStatus(p), PGRES_COMMAND_OK) << d->classe.toStdString() << ": " << PQresultErrorMessage(p) << "\n" << sql.constData();
                PQclear(p);
                PQclear(PQexec(conn, ("DEALLOCATE " + nome).constData()));
            }
        }
    // A floor over both loops: it fails if the combinations come back empty, which would otherwise
    // pass without a single statement prepared.
    EXPECT_GT(preparados, 30);
}

// Works on a declaration built by hand and only looks at the assembled text and its bound values,
// so it needs no database.
TEST(DeclaracaoRelatorio, MarcasEFragmentosComValoresLigados)
{
    Declaracao d;
    d.filtros = {filtroCodigo(QStringLiteral("cliente"), QStringLiteral("Cliente"), {}, QStringLiteral("AND %1codigo_cliente = :wCOD "),
                              QStringLiteral(":wCOD")),
                 filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                              {{QStringLiteral("Todos"), QStringLiteral("T"), {}}, {QStringLiteral("À Vista"), QStringLiteral("V"), QStringLiteral("AND %1tipo = :wP ")}},
                              0, QStringLiteral(":wP")),
                 filtroMarca(QStringLiteral("soma"), QStringLiteral("Soma")), filtroInteiro(QStringLiteral("qtd"), QStringLiteral("Qtd"), {}, QStringLiteral(":wQTD"))};
    d.filtros[3].habilitadoPor = QStringLiteral("soma");
    const ConsultaDecl c{QStringLiteral("x"), QStringLiteral("SELECT 1 FROM vendas1 v1 WHERE v1.emissao BETWEEN :pDe AND :pAte {cliente|v1.} {tipo|v1.} LIMIT :wQTD")};
    ValoresFiltros v;
    v.de = QStringLiteral("01/02/2026");
    v.ate = QStringLiteral("28/02/2026");
    v.valores = {{QStringLiteral("cliente"), QString()}, {QStringLiteral("tipo"), QStringLiteral("T")}, {QStringLiteral("soma"), QStringLiteral("N")},
                 {QStringLiteral("qtd"), QStringLiteral("5")}};
    MontadorConsulta m = montar(d, c, v);
    // An empty code and the option "T" must each make their mark vanish from the statement, not
    // leave a condition with an empty value.
    EXPECT_FALSE(m.sql().contains(QLatin1String("codigo_cliente")));
    EXPECT_FALSE(m.sql().contains(QLatin1String("tipo =")));
    v.valores[QStringLiteral("cliente")] = QStringLiteral("7");
    v.valores[QStringLiteral("tipo")] = QStringLiteral("V");
    m = montar(d, c, v);
    EXPECT_TRUE(m.sql().contains(QLatin1String("AND v1.codigo_cliente = :wCOD")));
    EXPECT_TRUE(m.sql().contains(QLatin1String("AND v1.tipo = :wP")));
    // Collected by name because the order of the parameters is not part of what is tested. A name
    // that was not bound yields an invalid QVariant, and the comparison fails.
    std::map<QString, QVariant> ligados;
    for (const auto& [n, val] : m.parametros()) ligados[n] = val;
    // The filter value is the text "7", but it has to be bound as an integer.
    EXPECT_EQ(ligados[QStringLiteral(":wCOD")], QVariant(qlonglong(7)));
    EXPECT_EQ(ligados[QStringLiteral(":wP")], QVariant(QStringLiteral("V")));
    // The period is typed day first: "01/02/2026" is the 1st of February, bound as a date.
    EXPECT_EQ(ligados[QStringLiteral(":pDe")].toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(ligados[QStringLiteral(":wQTD")], QVariant(qlonglong(5)));  // the top-N as an integer
    // a filter enabled by a mark does not count while the mark is off
    d.filtros[3].mensagemVazio = QStringLiteral("Qtd!");
    // The same empty quantity is tried twice: with "soma" at N it is accepted, with S it is
    // refused and the focus goes to the filter by its name.
    v.valores[QStringLiteral("qtd")] = QString();
    EXPECT_FALSE(verificar(d, v));
    v.valores[QStringLiteral("soma")] = QStringLiteral("S");
    ASSERT_TRUE(verificar(d, v));
    EXPECT_EQ(verificar(d, v)->foco, QStringLiteral("qtd"));
}

// Covers filters that depend on each other: the city's choices are read with :pUf, the parameter
// bound by the state filter, so the state must be chosen before the city means anything.
TEST(DeclaracaoRelatorio, TextoEListaComValoresLigados)
{
    apoio_declarados::prepararDeclarados();
    Declaracao d;
    d.filtros = {filtroLista(QStringLiteral("estado"), QStringLiteral("UF"), QStringLiteral("SELECT DISTINCT sigla_estado FROM cidades ORDER BY 1"),
                             QStringLiteral("AND c.nome_estado = :pUf "), QStringLiteral(":pUf")),
                 filtroLista(QStringLiteral("cidade"), QStringLiteral("Cidade"),
                             QStringLiteral("SELECT nome_cidade FROM cidades WHERE sigla_estado = :pUf ORDER BY 1"),
                             QStringLiteral("AND c.nome_cidade = :pCidade "), QStringLiteral(":pCidade")),
                 filtroTexto(QStringLiteral("nome"), QStringLiteral("Nome"), QStringLiteral("AND c.nome = :wNome "), QStringLiteral(":wNome"))};
    d.filtros[1].habilitadoPor = QStringLiteral("estado");
    d.filtros[2].parametroRelatorio = QStringLiteral("pNome");
    const ConsultaDecl c{QStringLiteral("x"), QStringLiteral("SELECT c.codigo FROM clientes c WHERE true {estado} {cidade} {nome}")};
    ValoresFiltros v;
    // The city keeps a value while the state is empty, as after a user clears the state; that
    // leftover must not reach the statement.
    v.valores = {{QStringLiteral("estado"), QString()}, {QStringLiteral("cidade"), QStringLiteral("CIDADE")},
                 {QStringLiteral("nome"), apoio_declarados::kMaliciosoDeclarados}};
    // the city counts only once a state is chosen; a typed text never enters the statement
    MontadorConsulta m = montar(d, c, v);
    EXPECT_FALSE(m.sql().contains(QLatin1String("nome_cidade")));
    EXPECT_FALSE(m.sql().contains(QLatin1String("DROP")));
    std::map<QString, QVariant> ligados;
    for (const auto& [n, val] : m.parametros()) ligados[n] = val;
    EXPECT_EQ(ligados[QStringLiteral(":wNome")], QVariant(apoio_declarados::kMaliciosoDeclarados));
    // Without a state the city has no choices to offer.
    EXPECT_TRUE(itensLista(d, d.filtros[1], apoio_declarados::bancoDeclarados(), v).isEmpty());
    v.valores[QStringLiteral("estado")] = QStringLiteral("ZZ");
    m = montar(d, c, v);
    EXPECT_TRUE(m.sql().contains(QLatin1String("AND c.nome_estado = :pUf")));
    EXPECT_TRUE(m.sql().contains(QLatin1String("AND c.nome_cidade = :pCidade")));
    // Emptied first, so that a value left from the earlier assembly cannot satisfy the checks
    // below.
    ligados.clear();
    for (const auto& [n, val] : m.parametros()) ligados[n] = val;
    EXPECT_EQ(ligados[QStringLiteral(":pUf")], QVariant(QStringLiteral("ZZ")));
    EXPECT_EQ(ligados[QStringLiteral(":pCidade")], QVariant(QStringLiteral("CIDADE")));
    // the choices: the states of the table, the cities of the state chosen
    apoio_declarados::inserirCidadesDeclarados();
    // Only the presence of the two states is asked, since the table may hold others.
    const QStringList estados = itensLista(d, d.filtros[0], apoio_declarados::bancoDeclarados(), v);
    EXPECT_TRUE(estados.contains(QStringLiteral("ZY")) && estados.contains(QStringLiteral("ZZ")));
    // Compared exactly, because the fixture replaces every city of ZZ. "CIDADE" is inserted before
    // "ANTES", so the order comes from the statement.
    EXPECT_EQ(itensLista(d, d.filtros[1], apoio_declarados::bancoDeclarados(), v), (QStringList{"ANTES", "CIDADE"}));
    // A state with a quote and a second statement in it is compared as a plain value: it matches
    // no row and the list is empty.
    v.valores[QStringLiteral("estado")] = apoio_declarados::kMaliciosoDeclarados;
    EXPECT_TRUE(itensLista(d, d.filtros[1], apoio_declarados::bancoDeclarados(), v).isEmpty());
    // the text also as a report parameter, as typed less its blanks
    v.valores[QStringLiteral("nome")] = QStringLiteral("  Pague em dia  ");
    VarianteDecl var;
    var.consultas = {c};
    d.variantes = {var};
    // The values carry no dates here, so the declaration is marked as having no period before it
    // is run.
    d.periodo.tem = false;
    // Only the blanks at the ends go; those between the words stay.
    EXPECT_EQ(executarDeclaracao(d, apoio_declarados::bancoDeclarados(), v).parametros.value(QStringLiteral("pNome")), QStringLiteral("Pague em dia"));
    // what the tool takes from outside
    EXPECT_TRUE(valorAceito(d.filtros[2], apoio_declarados::kMaliciosoDeclarados));
    // A text of 101 characters is refused, while quotes and semicolons are no reason to refuse
    // one, as the line above shows.
    EXPECT_FALSE(valorAceito(d.filtros[2], QString(101, QLatin1Char('x'))));
    EXPECT_TRUE(valorAceito(d.filtros[0], QStringLiteral("SP")));
}

TEST(DeclaracaoRelatorio, VerificacoesNaOrdemComMensagemEFoco)
{
    // Other tests of the same process may already have registered these through
    // prepararDeclarados, so registering again must be harmless.
    relatorios_vendas::RegistrarDeclaracoesVendas();
    struct Caso {
        const char* classe;
        const char* de;
        const char* ate;
        QMap<QString, QString> valores;
        const char* mensagem;  // nullptr: accepted
        const char* foco;
    };
    // The first failed check decides message and focus, and the order belongs to the declaration:
    // by seller, a missing code comes before a missing period, while in the best-selling list the
    // period comes before the empty quantity. An empty map leaves the filters at their defaults. A
    // report may also accept an empty period, as TFrmRelatorioSangrias does.
    const std::vector<Caso> casos{
        {"TFrmRelatorioProdutosVendidosVendedor", "", "", {}, "Codigo não informado !", "codigo"},
        {"TFrmRelatorioProdutosVendidosVendedor", "", "", {{"codigo", "1"}}, "Período incorreto!", "de"},
        {"TFrmRelatorioProdutosVendidosVendedor", "01/01/2026", "", {{"codigo", "1"}}, "Período incorreto!", "ate"},
        {"TFrmRelatorioProdutosVendidosCliente", "01/01/2026", "31/01/2026", {{"codigo", "1"}}, nullptr, ""},
        {"TFrmRelatorioProdutosMaisVendidos", "01/01/2026", "31/01/2026", {{"qtd", ""}}, "Preecha a Quantidade de Produtos!", "qtd"},
        {"TFrmRelatorioProdutosMaisVendidos", "", "31/01/2026", {{"qtd", ""}}, "Período incorreto!", "de"},
        {"TFrmRelatorioTicketMedio", "01/01/2026", "", {}, "Selecione um período para continuar!", "ate"},
        {"TFrmRelatorioSangrias", "", "", {}, nullptr, ""},
        {"TFrmRelatorioTotalVendasPeriodo", "", "", {}, "Período incorreto!", "de"},
    };
    for (const Caso& c : casos) {
        const Declaracao* d = Declaracoes().achar(QString::fromLatin1(c.classe));
        ASSERT_TRUE(d) << c.classe;
        ValoresFiltros v = valoresPadrao(*d, QDate(2026, 3, 1));
        // Both dates are overwritten even when the case has them empty, so "" stands for a date
        // the user cleared and not for the default.
        v.de = QString::fromLatin1(c.de);
        v.ate = QString::fromLatin1(c.ate);
        for (auto it = c.valores.begin(); it != c.valores.end(); ++it) v.valores[it.key()] = it.value();
        const auto r = verificar(*d, v);
        if (!c.mensagem) {
            EXPECT_FALSE(r) << c.classe << ": " << (r ? r->mensagem.toStdString() : "");
            continue;
        }
        ASSERT_TRUE(r) << c.classe;
        // The messages have accents and are read as UTF-8; the class and filter names are plain
        // ASCII.
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.classe;
        EXPECT_EQ(r->foco, QString::fromLatin1(c.foco)) << c.classe;
    }
    // the defaults of the forms: the best-selling list from 15 days back
    const ValoresFiltros p = valoresPadrao(*Declaracoes().achar(QStringLiteral("TFrmRelatorioProdutosMaisVendidos")), QDate(2026, 3, 16));
    // 16/03/2026 less 15 days is 01/03/2026.
    EXPECT_EQ(p.de, QStringLiteral("01/03/2026"));
    EXPECT_EQ(p.ate, QStringLiteral("16/03/2026"));
    EXPECT_TRUE(valoresPadrao(*Declaracoes().achar(QStringLiteral("TFrmRelatorioTotalVendasPeriodo")), QDate(2026, 3, 16)).de.isEmpty());
}

// No caption of a declared report is cut: each fits its box on its lines, in the narrow face or a
// smaller size where the layout needed them.
TEST(DeclaracaoRelatorio, LegendasCabemNasCaixas)
{
    apoio_declarados::prepararDeclarados();
    QStringList cortadas;
    for (const Declaracao* d : Declaracoes().todas())
        cortadas << qvrtest::legendasCortadas(*d, apoio_declarados::bancoDeclarados(), QDate(2026, 3, 31));
    // The captions of all reports are gathered before the check, so one failure lists every one
    // that is cut.
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(QLatin1Char('\n')).toStdString();
}

// The rows and the totals of a run agree while another station posts: the other station's sale
// is held uncommitted with a lock that only the totals' statement waits for, so it commits
// between the run's two reads. Rows streamed and rows read at once (a hook beside them), alike.
TEST(DeclaracaoRelatorio, LinhasETotaisNumaSoLeitura)
{
    // The rows and the lock sit in separate tables: the statement of the rows never touches
    // teste_leitura_trava and is not held up, while the one of the totals counts it and has to
    // wait.
    apoio_declarados::executar(QStringLiteral("CREATE TABLE IF NOT EXISTS teste_leitura_linhas (valor integer); "
                                              "CREATE TABLE IF NOT EXISTS teste_leitura_trava (n integer)"));
    Declaracao d;
    d.classe = QStringLiteral("TesteLeituraUnica");
    d.caption = QStringLiteral("Leitura única");
    d.periodo.tem = false;
    VarianteDecl v;
    v.consultas = {ConsultaDecl{QStringLiteral("linhas"), QStringLiteral("SELECT valor FROM teste_leitura_linhas ORDER BY valor")},
                   ConsultaDecl{QStringLiteral("totais"), QStringLiteral("SELECT COALESCE(SUM(l.valor), 0) AS total, (SELECT count(*) FROM "
                                                                         "teste_leitura_trava) AS travas FROM teste_leitura_linhas l")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 20)};
    d.variantes = {v};
    Declaracao comGancho = d;
    // The hook does nothing; that it is set at all is what the third case tries.
    comGancho.depoisConsultar = [](Execucao&, QSqlDatabase) {};
    struct Caso {
        const char* nome;
        const Declaracao* declaracao;
        LeituraLinhas leitura;
    };
    for (const Caso& c : {Caso{"em lotes", &d, LeituraLinhas::EmLotes}, Caso{"inteira", &d, LeituraLinhas::Inteira},
                          Caso{"com gancho", &comGancho, LeituraLinhas::EmLotes}}) {
        // Each pass ends with the other station's 5 committed, so the table is put back to 10 and
        // 20 before the next one.
        apoio_declarados::executar(QStringLiteral("DELETE FROM teste_leitura_linhas; INSERT INTO teste_leitura_linhas VALUES (10), (20)"));
        qlonglong somaLinhas = -1, total = -1;
        const QString falha = qvrtest::DuranteTransacao(
            QStringLiteral("leitura_unica"),
            [](QSqlDatabase outra) {
                // Not visible to the first read, since it is uncommitted. Read separately, the
                // rows would add up to 10 + 20 = 30 and the totals, after the commit, to 35; under
                // one snapshot both give 30.
                funcoes::ExecuteSQL(QStringLiteral("INSERT INTO teste_leitura_linhas VALUES (5)"), {}, outra);
                // ACCESS EXCLUSIVE is the one lock mode that also blocks a plain SELECT; a weaker
                // one would let the totals through before the commit.
                funcoes::ExecuteSQL(QStringLiteral("LOCK TABLE teste_leitura_trava IN ACCESS EXCLUSIVE MODE"), {}, outra);
            },
            [&](QSqlDatabase db) {
                Execucao e = executarDeclaracao(*c.declaracao, db, ValoresFiltros{}, c.leitura);
                somaLinhas = 0;
                // The results follow the order of the declaration's statements: the front holds
                // the rows, at(1) the totals.
                for (int i = 0; i < e.dados.front()->quantidade(); ++i) somaLinhas += e.dados.front()->valor(i, QStringLiteral("valor")).toLongLong();
                total = e.dados.at(1)->valor(0, QStringLiteral("total")).toLongLong();
            });
        EXPECT_TRUE(falha.isEmpty()) << c.nome << ": " << falha.toStdString();
        EXPECT_EQ(somaLinhas, total) << c.nome;
    }
}

namespace {

// Rows whose read breaks after the first batch, as a stream whose connection the server dropped.
class LinhasQueFalham final : public report::FonteLinhas {
public:
    QStringList campos() const override { return {QStringLiteral("valor")}; }
    bool proximoLote(std::vector<QVector<QVariant>>& linhas) override
    {
        // The first call delivers a row and the next throws, so the writer has already begun the
        // sheet when the read breaks.
        if (dado_) throw EDatabaseError(QStringLiteral("server closed the connection unexpectedly"));
        dado_ = true;
        linhas.push_back({QVariant(1)});
        return true;
    }
    // Going back to the start allows one good row again, so a second pass over the source breaks
    // at the same place as the first.
    void reiniciar() override { dado_ = false; }

private:
    bool dado_ = false;
};

}  // namespace

// A sheet whose rows could not all be read leaves the file the user had under that name as it
// was, and nothing half written beside it; written whole, it takes its place.
TEST(DeclaracaoRelatorio, PlanilhaInterrompidaNaoSubstituiArquivo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.xlsx"));
    {
        // The inner block closes the file, so the old content is on disk before the sheet is
        // written over that name.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planilha de ontem");
    }
    Execucao e;
    e.dados = {std::make_shared<report::VisaoDados>(std::make_unique<LinhasQueFalham>())};
    QString erro;
    // The broken read must reach the caller as the exception itself, not as a false result with a
    // text in erro.
    EXPECT_THROW(gravarPlanilha(e, arquivo, &erro), EDatabaseError);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("planilha de ontem"));
    // Closed before the second writing, since some systems refuse to replace a file that is still
    // open.
    f.close();
    // The listing must hold exactly this name, so a temporary file left beside it would fail the
    // test.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("relatorio.xlsx")});
    // the whole sheet replaces it
    e.dados = {std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("valor")})};
    e.dados.front()->adicionar({QVariant(7)});
    ASSERT_TRUE(gravarPlanilha(e, arquivo, &erro)) << erro.toStdString();
    // Looks inside the written package for the 7 as a cell value, proof that the new sheet and not
    // the old text is under the name.
    EXPECT_TRUE(qvrtest::lerDoZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<v>7</v>")));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("relatorio.xlsx")});
}
