// The sale-side registries: the post-sale follow-up list and its contact rows, cashback campaigns
// (the overlap rule as one table, creation and activation under the lock), the points programme and
// the agenda settings, and the packing list's lines with the balance check.
#include "apoio.h"

#include "registries/controlador.h"
#include "registries/vendas/cashback.h"
#include "registries/vendas/parametros.h"
#include "registries/vendas/posvenda.h"
#include "registries/vendas/romaneio.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using namespace registries;

namespace {

// Makes customers and sales for the tests and supplies the two harnesses they share: a commit
// whose answer is lost, and two stations acting at the same moment.
class Vendas : public apoio::Base {
protected:
    // Takes the next code as the highest one plus 1 and returns it. A null QString is stored as
    // SQL NULL while an empty one stays an empty text, so a test can have both kinds of missing
    // phone.
    int cliente(const QString& nome, const QString& telefone, const QString& celular)
    {
        return funcoes::ValorSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, telefone, celular) SELECT COALESCE(MAX(codigo), 0) + 1, "
                                                ":n, :t, :c FROM clientes RETURNING codigo"),
                                 {{QStringLiteral(":n"), nome}, {QStringLiteral(":t"), telefone.isNull() ? QVariant() : QVariant(telefone)},
                                  {QStringLiteral(":c"), celular.isNull() ? QVariant() : QVariant(celular)}},
                                 db())
            .toInt();
    }
    // The customer's name is copied into the sale by a subquery, so a code without a customer
    // gives a null name. `lancado` is the sale's state: "S" posted, "N" not posted, "E" reversed.
    int venda(int cli, const QDate& emissao, const char* lancado = "S")
    {
        return funcoes::ValorSQL(QStringLiteral("INSERT INTO vendas1 (emissao, codigo_cliente, nome_cliente, lancado) VALUES "
                                                "(:e, :c, (SELECT nome FROM clientes WHERE codigo = :c), :l) RETURNING numero"),
                                 {{QStringLiteral(":e"), emissao}, {QStringLiteral(":c"), cli}, {QStringLiteral(":l"), QString::fromLatin1(lancado)}},
                                 db())
            .toInt();
    }
    // Runs `gravar` over a connection of the relay whose next commit's answer is lost (the server
    // writes it), the connection made again or not.
    static void comCommitPerdido(qvrtest::ProxyCommit& proxy, bool volta, const std::function<void(QSqlDatabase)>& gravar)
    {
        proxy.ComConexao(QStringLiteral("vendas_incerta"), [&](QSqlDatabase rede) {
            const int cortes = proxy.Cortes();
            proxy.CortarProximoCommit();
            // Refusing new connections from the cut onwards makes the reconnection fail. It has to
            // be arranged before `gravar` runs, since the cut happens inside it.
            if (!volta) proxy.RecusarLigacoesAoCortar();
            gravar(rede);
            // Callers reuse one relay for both rounds, so it must accept connections again before
            // the next one.
            proxy.RecusarLigacoes(false);
            // Exactly one cut proves that the commit's answer really was lost; without this check
            // a run that was never interrupted could pass as a recovery.
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
        });
    }
    // Runs f on two connections of their own at once; the number of true answers.
    int duasEstacoes(const std::function<bool(QSqlDatabase)>& f)
    {
        std::atomic<int> ok{0}, prontos{0};
        auto estacao = [&](int n) {
            const QString nome = QStringLiteral("estacao_vendas_%1").arg(n);
            {
                // Each thread opens its own connection, because Qt allows a connection to be used
                // only from the thread that created it. The inner block ends the life of `banco`
                // before removeDatabase, which needs every handle to the connection gone.
                QSqlDatabase banco = qvrtest::openConnection(nome);
                // Each station waits until the other is connected too, so the time taken to
                // connect does not let one finish before the other starts.
                ++prontos;
                while (prontos.load() < 2) std::this_thread::yield();
                if (f(banco)) ++ok;
            }
            QSqlDatabase::removeDatabase(nome);
        };
        std::thread a(estacao, 1), b(estacao, 2);
        a.join();
        b.join();
        return ok.load();
    }
};

// The fixed "today" from which sale ages are counted; a sale 7 days old is dated 2026-06-23.
const QDate kHojeVendas(2026, 6, 30);

TEST_F(Vendas, FollowUpListsPostedSalesOfRegisteredCustomersByAge)
{
    // The clock is replaced for the whole process, not just for this object, so the last line of
    // the test sets it back to null.
    HojePosVenda() = [] { return kHojeVendas; };
    const int sem = cliente(QStringLiteral("SEM FONE"), QStringLiteral(""), QString());
    const int com = cliente(QStringLiteral("COM FONE"), QStringLiteral("(11)1111-1111"), QStringLiteral("(11)99999-0000"));
    // Maps an age in days to the number of the sale made with it. The 8-day sale matches none of
    // the fixed ages and serves the period filter further down.
    QMap<int, int> porDias;
    for (int d : {7, 15, 30, 365, 545, 8}) porDias[d] = venda(d == 7 ? sem : com, kHojeVendas.addDays(-d));
    venda(com, kHojeVendas.addDays(-7), "N");  // not posted
    venda(com, kHojeVendas.addDays(-7), "E");  // reversed
    // Customer code 0 belongs to nobody registered, so this posted 7-day sale must stay out of the
    // list.
    sql(QStringLiteral("INSERT INTO vendas1 (emissao, codigo_cliente, lancado) VALUES ('%1', 0, 'S')").arg(kHojeVendas.addDays(-7).toString(Qt::ISODate)));

    // Keeps just the sales recorded in `porDias`, so the comparisons do not depend on other rows
    // in the table.
    auto numeros = [&](const FiltroPosVenda& f) {
        QList<int> r;
        for (const auto& l : ListarPosVenda(f, db()))
            if (porDias.values().contains(l.value(QStringLiteral("numero")).toInt())) r << l.value(QStringLiteral("numero")).toInt();
        return r;
    };
    // The default filter lists the sales of 7 days ago. Four sales carry that date, but one is not
    // posted, one is reversed and one has no registered customer, which leaves one row.
    const auto abertura = ListarPosVenda({}, db());
    ASSERT_EQ(abertura.size(), 1);
    // This customer has an empty phone and a NULL mobile; both must turn into the notice text.
    EXPECT_EQ(abertura[0].value(QStringLiteral("telefone")).toString(), QStringLiteral("TELEFONE  NÃO CADASTRADO"));
    EXPECT_EQ(abertura[0].value(QStringLiteral("celular")).toString(), QStringLiteral("CELULAR NÃO CADASTRADO"));
    EXPECT_EQ(abertura[0].value(QStringLiteral("qtd_dias")).toString(), QStringLiteral("Comprou 7 Dias atrás"));

    // Option 5 joins the five fixed ages, newest sale first, and leaves the 8-day sale out. Option
    // 1 is the 15-day age alone. The second argument, when true, narrows the list to sales not yet
    // contacted.
    const auto todos = ListarPosVenda(FiltroDaOpcao(5, false), db());
    const QStringList rotulos{QStringLiteral("Comprou 7 Dias atrás"), QStringLiteral("Comprou 15 Dias atrás"),
                              QStringLiteral("Comprou à 1 mês atrás"), QStringLiteral("Comprou 1 ano atrás"),
                              QStringLiteral("Comprou à 1 ano e meio atrás")};
    ASSERT_EQ(todos.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(todos[i].value(QStringLiteral("qtd_dias")).toString(), rotulos[i]);
    EXPECT_EQ(numeros(FiltroDaOpcao(1, false)), QList<int>{porDias[15]});

    // Both ends of the period count: from 8 to 7 days ago finds the two sales on its very edges.
    // Eight days has no label of its own, so the text is built from the number.
    FiltroPosVenda periodo;
    periodo.variante = FiltroPosVenda::Periodo;
    periodo.de = kHojeVendas.addDays(-8);
    periodo.ate = kHojeVendas.addDays(-7);
    const auto p = ListarPosVenda(periodo, db());
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[1].value(QStringLiteral("qtd_dias")).toString(), QStringLiteral("Comprou à 8Dia(s)"));
    // The arguments are swapped on purpose, so the start falls one day after the end.
    EXPECT_FALSE(PeriodoPosVendaValido(periodo.ate, periodo.de));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Data início maior que data final, ajuste a data iníco!!!")});

    // contacts: "Sim" leaves the not-contacted list, "Não" stays; one row per sale
    ContatoPosVenda c = LerContatoPosVenda(porDias[15], db());
    EXPECT_FALSE(c.existe);
    EXPECT_FALSE(c.entrouEmContato);
    // Saved first as not contacted and then as contacted: the second save must change the row of
    // the first, not add another.
    GravarContatoPosVenda(c, db());
    c.entrouEmContato = true;
    c.obs = QStringLiteral("cliente satisfeito");
    GravarContatoPosVenda(c, db());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM controle_pos_vendas WHERE numero = %1").arg(porDias[15])), 1);
    GravarContatoPosVenda({porDias[30], false, false, {}}, db());
    // The 15-day sale has left the list. The 30-day one has a contact row that says "Não" and
    // stays, just like the sales with no row at all.
    EXPECT_EQ(numeros(FiltroDaOpcao(5, true)), (QList<int>{porDias[7], porDias[30], porDias[365], porDias[545]}));
    const int novo = porDias[365];
    // Both stations save the first contact of the same sale without reading it beforehand. The
    // lambda answers true regardless, so 2 merely says that both calls returned; the proof is the
    // single row counted afterwards.
    EXPECT_EQ(duasEstacoes([&](QSqlDatabase b) {
                  GravarContatoPosVenda({novo, false, true, QStringLiteral("x")}, b);
                  return true;
              }),
              2);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM controle_pos_vendas WHERE numero = %1").arg(novo)), 1);
    HojePosVenda() = nullptr;
}

TEST(CashbackRegra, OverlapByScopeAndPeriod)
{
    const QDateTime t0(QDate(2026, 1, 1), QTime(0, 0));
    // Builds a campaign whose period is given in days from t0. A 0 for product, group or subgroup
    // leaves that level open, so three zeros mean the whole catalogue.
    auto camp = [&](qint64 p, int g, int s, int de, int ate, bool ativo = true, qint64 codigo = 0) {
        CampanhaCashback c;
        c.codigo = codigo;
        c.produto = p;
        c.grupo = g;
        c.subgrupo = s;
        c.inicio = t0.addDays(de);
        c.fim = t0.addDays(ate);
        c.ativo = ativo;
        return c;
    };
    // The rule has a direction: `nova` is the campaign being checked and `outra` the one already
    // there. A new group campaign conflicts with an existing one on a subgroup or product inside
    // it, but a new subgroup or product campaign may sit under an existing wider one. Periods
    // include both ends, so 0-10 and 10-20 collide while 0-10 and 11-20 do not. Equal codes mean
    // the same campaign, except for code 0: the rows left at that default still conflict with each
    // other.
    struct Caso { const char* nome; CampanhaCashback nova, outra; bool conflito; } casos[] = {
        // scope pairs, same period
        {"group vs product of the group", camp(0, 1, 0, 0, 10), camp(10, 1, 2, 0, 10), true},
        {"group vs subgroup of the group", camp(0, 1, 0, 0, 10), camp(0, 1, 2, 0, 10), true},
        {"group vs same group", camp(0, 1, 0, 0, 10), camp(0, 1, 0, 0, 10), true},
        {"group vs other group", camp(0, 1, 0, 0, 10), camp(0, 2, 0, 0, 10), false},
        {"group vs all", camp(0, 1, 0, 0, 10), camp(0, 0, 0, 0, 10), false},
        {"subgroup vs product of it", camp(0, 1, 2, 0, 10), camp(10, 1, 2, 0, 10), true},
        {"subgroup vs its group", camp(0, 1, 2, 0, 10), camp(0, 1, 0, 0, 10), false},
        {"product vs same product", camp(10, 1, 2, 0, 10), camp(10, 1, 2, 0, 10), true},
        {"product vs its subgroup", camp(10, 1, 2, 0, 10), camp(0, 1, 2, 0, 10), false},
        {"product without group vs it in a group", camp(10, 0, 0, 0, 10), camp(10, 1, 2, 0, 10), true},
        {"product vs other product", camp(10, 1, 2, 0, 10), camp(11, 1, 2, 0, 10), false},
        {"all vs all", camp(0, 0, 0, 0, 10), camp(0, 0, 0, 0, 10), true},
        {"all vs group", camp(0, 0, 0, 0, 10), camp(0, 1, 0, 0, 10), false},
        // period relations, same scope
        {"touching end", camp(0, 1, 0, 0, 10), camp(0, 1, 0, 10, 20), true},
        {"touching start", camp(0, 1, 0, 10, 20), camp(0, 1, 0, 0, 10), true},
        {"disjoint", camp(0, 1, 0, 0, 10), camp(0, 1, 0, 11, 20), false},
        {"inside", camp(0, 1, 0, 0, 30), camp(0, 1, 0, 10, 20), true},
        {"contains", camp(0, 1, 0, 10, 20), camp(0, 1, 0, 0, 30), true},
        {"inactive ignored", camp(0, 1, 0, 0, 10), camp(0, 1, 0, 0, 10, false), false},
        {"self excluded", camp(0, 1, 0, 0, 10, true, 5), camp(0, 1, 0, 0, 10, true, 5), false},
    };
    for (const auto& k : casos) EXPECT_EQ(ConflitamCashback(k.nova, k.outra), k.conflito) << k.nome;
}

// Walks one group through refusal, creation, activation and editing. Each step relies on the state
// left by the previous one, so the order of the calls is part of the test.
TEST_F(Vendas, CashbackCreationAndActivationKeepActiveCampaignsApart)
{
    const QDateTime t0(QDate(2026, 7, 1), QTime(8, 0));
    CampanhaCashback c;
    c.grupo = 901;
    c.inicio = t0;
    // The end falls one day before the start, which is refused before anything is stored.
    c.fim = t0.addDays(-1);
    c.valor = Decimal::fromString(u"2.5");
    CampanhasCashback cb(db());
    EXPECT_FALSE(cb.Lancar(c));
    EXPECT_EQ(mensagens(), QStringList{kPeriodoCashback});
    c.fim = t0.addDays(10);
    const auto a = cb.Lancar(c);
    ASSERT_TRUE(a);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Campanha cadastrada com sucesso!Ative ela para liberar o CashBack!!!")});
    // A new campaign is stored inactive, and activation is a separate step that makes its own
    // conflict check.
    EXPECT_FALSE(valor(QStringLiteral("SELECT ativo FROM cashback_config WHERE codigo = %1").arg(*a)).toBool());
    const auto b = cb.Lancar(c);  // inactive campaigns may overlap
    ASSERT_TRUE(b);
    mensagens();
    EXPECT_TRUE(cb.Ativar(*a, true));
    // Campaign b has the same group and dates as a, which is now active, so b is refused and its
    // flag must remain false.
    EXPECT_FALSE(cb.Ativar(*b, true));
    EXPECT_EQ(mensagens(), QStringList{kConflitoCashback});
    EXPECT_FALSE(valor(QStringLiteral("SELECT ativo FROM cashback_config WHERE codigo = %1").arg(*b)).toBool());
    EXPECT_FALSE(cb.Lancar(c));  // the active one now refuses a new overlapping campaign
    EXPECT_EQ(mensagens(), QStringList{kConflitoCashback});
    // an edit of the list moving an active campaign onto another is refused and changes nothing
    CampanhaCashback d = c;
    // Days 20 to 30 are clear of a's days 0 to 10, so this campaign can be created and activated
    // beside it.
    d.inicio = t0.addDays(20);
    d.fim = t0.addDays(30);
    const auto e = cb.Lancar(d);
    ASSERT_TRUE(e);
    ASSERT_TRUE(cb.Ativar(*e, true));
    mensagens();
    d.codigo = *e;
    // With the start moved to day 5 the period becomes 5 to 30 and crosses a's 0 to 10. The stored
    // start must still be day 20 afterwards.
    d.inicio = t0.addDays(5);
    EXPECT_FALSE(cb.Alterar(d));
    EXPECT_EQ(mensagens(), QStringList{kConflitoCashback});
    EXPECT_EQ(valor(QStringLiteral("SELECT data_inicio FROM cashback_config WHERE codigo = %1").arg(*e)).toDateTime(), t0.addDays(20));
    // One second before the start is already an invalid period, and this is told with the period
    // message rather than the conflict one.
    d.fim = d.inicio.addSecs(-1);
    EXPECT_FALSE(cb.Alterar(d));
    EXPECT_EQ(mensagens(), QStringList{kPeriodoCashback});
    EXPECT_TRUE(cb.Ativar(*a, false));
}

// A campaign launched whose commit's answer is lost (the server wrote it): with the connection made
// again it is found by the transaction's number and told saved, with its code; not made again, the
// clerk reads that whether it was saved is not known and what to check. Either way it stands once
// (told failed, the clerk's second "Lançar" saved it twice).
TEST_F(Vendas, CashbackLaunchedWhoseAnswerIsLostStandsOnce)
{
    using Tipo = platform::Interlocutor::Tipo;
    qvrtest::ProxyCommit proxy;
    int grupo = 950;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "conexão refeita" : "conexão não refeita");
        CampanhaCashback c;
        // A group for each round, 951 and then 952, so the count at the end of a round sees that
        // round's campaign alone and neither round conflicts with the other.
        c.grupo = ++grupo;
        c.inicio = QDateTime(QDate(2041, 3, 1), QTime(8, 0));
        c.fim = c.inicio.addDays(10);
        c.valor = Decimal::fromString(u"3");
        platform::InterlocutorRoteiro quem;
        std::optional<qint64> codigo;
        comCommitPerdido(proxy, volta, [&](QSqlDatabase rede) {
            // The campaigns must work over the relay's connection; through db() the commit would
            // not pass the relay and nothing would be cut.
            CampanhasCashback cb(rede);
            cb.usarInterlocutor(quem);
            codigo = cb.Lancar(c);
        });
        const apoio::Falas f = apoio::falas(quem);
        ASSERT_EQ(f.size(), 1u);
        if (volta) {
            EXPECT_TRUE(codigo.has_value());
            EXPECT_EQ(f[0], std::make_pair(Tipo::Aviso, QStringLiteral("Campanha cadastrada com sucesso!Ative ela para liberar o CashBack!!!")));
        } else {
            // An empty result here does not mean that nothing was stored: the count below still
            // finds the campaign, and the message has to leave the question open.
            EXPECT_FALSE(codigo.has_value());
            EXPECT_EQ(f[0].first, Tipo::Erro);
            EXPECT_TRUE(f[0].second.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a campanha do cashback era "
                                                              "gravada e não pôde ser refeita: não se sabe se ela foi cadastrada.")))
                << f[0].second.toStdString();
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM cashback_config WHERE codigo_grupo = %1").arg(grupo)), 1);
    }
}

// The periods are days 0 to 3 and 2 to 9, so they share days 2 and 3. Both can be created because
// new campaigns are inactive; the contest is over activation.
TEST_F(Vendas, TwoStationsActivatingOverlappingCampaignsLeaveOneActive)
{
    const QDateTime t0(QDate(2026, 8, 1), QTime(0, 0));
    CampanhaCashback c;
    c.grupo = 902;
    c.inicio = t0;
    c.fim = t0.addDays(3);
    c.valor = Decimal::fromInt(1);
    CampanhasCashback cb(db());
    const auto a = cb.Lancar(c);
    c.inicio = t0.addDays(2);
    c.fim = t0.addDays(9);
    const auto b = cb.Lancar(c);
    ASSERT_TRUE(a && b);
    // An atomic counter hands each station a different campaign. Which one wins is left open, so
    // the test checks that exactly one activation succeeds and one row is active, not which.
    std::atomic<int> vez{0};
    const qint64 codigos[] = {*a, *b};
    EXPECT_EQ(duasEstacoes([&](QSqlDatabase banco) { return CampanhasCashback(banco).Ativar(codigos[vez++], true); }), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM cashback_config WHERE codigo_grupo = 902 AND ativo")), 1);
    mensagens();
}

TEST_F(Vendas, CashbackProductMustBelongToTheChosenGroupAndSubgroup)
{
    const int grupo = valor(QStringLiteral("INSERT INTO grupo (nome) VALUES ('CASHBACK A') RETURNING codigo")).toInt();
    const int outroGrupo = valor(QStringLiteral("INSERT INTO grupo (nome) VALUES ('CASHBACK B') RETURNING codigo")).toInt();
    const int sub = valor(QStringLiteral("INSERT INTO subgrupo (nome, codigo_grupo) VALUES ('SUB A1', %1) RETURNING codigo").arg(grupo)).toInt();
    const int outroSub = valor(QStringLiteral("INSERT INTO subgrupo (nome, codigo_grupo) VALUES ('SUB A2', %1) RETURNING codigo").arg(grupo)).toInt();
    // The code is the highest plus 1, so produto + 1 below is certain not to exist.
    const qint64 produto = valor(QStringLiteral("INSERT INTO produtos (codigo, nome, un, codigo_grupo, codigo_subgrupo) SELECT "
                                                "COALESCE(MAX(codigo), 0) + 1, 'SUCO', 'UN', %1, %2 FROM produtos RETURNING codigo")
                                     .arg(grupo)
                                     .arg(sub))
                               .toLongLong();
    CampanhasCashback cb(db());
    struct Caso {
        int grupo, subgrupo;
        bool acha;
    };
    // A 0 means no restriction. The last row shows that a subgroup is ignored while no group is
    // chosen: product and subgroup do not match, yet the product is found.
    for (const Caso& c : {Caso{0, 0, true}, Caso{grupo, 0, true}, Caso{grupo, sub, true}, Caso{grupo, outroSub, false},
                          Caso{outroGrupo, 0, false}, Caso{0, outroSub, true}}) {
        const auto p = cb.Produto(produto, c.grupo, c.subgrupo);
        EXPECT_EQ(p.has_value(), c.acha) << c.grupo << " " << c.subgrupo;
        // The product comes back with its own group and subgroup even when the search gave zeros.
        if (p) {
            EXPECT_EQ(p->nome, QStringLiteral("SUCO"));
            EXPECT_EQ(p->grupo, grupo);
            EXPECT_EQ(p->subgrupo, sub);
        }
    }
    EXPECT_FALSE(cb.Produto(produto + 1, 0, 0));
    // the lists start with "TODOS"; the subgroups come by group
    const auto grupos = cb.Grupos();
    EXPECT_TRUE(std::any_of(grupos.begin(), grupos.end(), [](const GrupoCashback& g) { return g.codigo == 0 && g.nome == QLatin1String("TODOS"); }));
    const auto subgrupos = cb.SubGrupos();
    ASSERT_FALSE(subgrupos.isEmpty());
    EXPECT_EQ(subgrupos.first().codigo, 0);
    // The map goes from product code to name. The product enters it as soon as a campaign is
    // created for it, although that campaign is still inactive.
    EXPECT_FALSE(cb.ProdutosComCampanha().contains(produto));
    CampanhaCashback c;
    c.grupo = grupo;
    c.produto = produto;
    c.inicio = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
    c.fim = c.inicio.addDays(5);
    c.valor = Decimal::fromInt(1);
    ASSERT_TRUE(cb.Lancar(c));
    mensagens();
    EXPECT_EQ(cb.ProdutosComCampanha().value(produto), QStringLiteral("SUCO"));
}

// Covers two independent settings: the points programme, kept as a single row, and the agenda
// parameters, kept per station.
TEST_F(Vendas, PointsProgrammeAndAgendaSettings)
{
    cliente(QStringLiteral("PONTUADO"), QString(), QString());
    // Every customer gets points, and the one created above makes sure there is at least one, so
    // the later count of zero cannot come from an empty table.
    sql(QStringLiteral("UPDATE clientes SET pontos = 50"));
    ProgramaPontos p;
    p.valor = Decimal::fromString(u"10.50");
    p.pontos = 3;
    p.ativo = true;
    GravarProgramaPontos(p, db());
    // The second save must overwrite the first, as the programme has one row.
    GravarProgramaPontos(p, db());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM programa_pontos")), 1);
    const ProgramaPontos lido = LerProgramaPontos(db());
    EXPECT_EQ(lido.valor, p.valor);
    EXPECT_EQ(lido.pontos, 3);
    EXPECT_TRUE(lido.ativo);
    // The reset asks first: No gives false and Yes carries it out. It clears the customers' points
    // and leaves the programme alone, which still reads 3 afterwards.
    caixas->answer(false);
    EXPECT_FALSE(ReiniciarPontosClientes(db()));
    caixas->answer(true);
    EXPECT_TRUE(ReiniciarPontosClientes(db()));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM clientes WHERE pontos <> 0")), 0);
    EXPECT_EQ(LerProgramaPontos(db()).pontos, 3);
    mensagens();

    // Stored minutes, the list item they select and the minutes written back. Items 0 to 3 stand
    // for 5, 15, 30 and 60. A stored 45 matches none, selects item 3 and is saved as 60; a missing
    // value does the same.
    const struct { QVariant guardado; int item; int gravado; } intervalos[] = {
        {5, 0, 5}, {15, 1, 15}, {30, 2, 30}, {45, 3, 60}, {QVariant(), 3, 60}};
    for (const auto& k : intervalos) {
        EXPECT_EQ(ItemIntervaloAgenda(k.guardado), k.item);
        sql(QStringLiteral("DELETE FROM parametros_agenda WHERE estacao = 77"));
        // The null case inserts nothing, so the station has no row: reading must supply the
        // defaults and saving must create the row.
        if (!k.guardado.isNull()) sql(QStringLiteral("INSERT INTO parametros_agenda (estacao, minutos_intervalo) VALUES (77, %1)").arg(k.guardado.toInt()));
        ParametrosAgenda a = LerParametrosAgenda(77, db());
        // Repetitions are capped at 20, so the 25 given here is stored as 20.
        a.vezesRepetir = 25;
        GravarParametrosAgenda(77, a, db());
        EXPECT_EQ(valor(QStringLiteral("SELECT minutos_intervalo FROM parametros_agenda WHERE estacao = 77")).toInt(), k.gravado);
        EXPECT_EQ(valor(QStringLiteral("SELECT vezes_repetir FROM parametros_agenda WHERE estacao = 77")).toInt(), 20);
    }
}

// Sets up one posted order and an empty packing list. The order has 10 units of AGUA, of which 4
// are on an authorised invoice, so 10 - 4 = 6 may still be listed; the tests below count on that
// 6.
class Romaneios : public Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        const int cli = cliente(QStringLiteral("CLIENTE ROMANEIO"), QString(), QString());
        grupo = valor(QStringLiteral("INSERT INTO grupo (nome) VALUES ('BEBIDAS') RETURNING codigo")).toInt();
        produto = valor(QStringLiteral("INSERT INTO produtos (codigo, nome, un, codigo_grupo) SELECT COALESCE(MAX(codigo), 0) + 1, "
                                       "'AGUA', 'CX', %1 FROM produtos RETURNING codigo").arg(grupo)).toLongLong();
        pedido = venda(cli, QDate(2026, 6, 1));
        // Besides the 10 units the order holds a line of quantity 0 and a returned one of another
        // product. Neither may be imported.
        sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, devolvido) VALUES (%1, %2, 'AGUA', 10, 'N'), "
                           "(%1, %2, 'AGUA', 0, 'N'), (%1, %3, 'GELO', 2, 'S')").arg(pedido).arg(produto).arg(produto + 100000));
        const QVariant nota = valor(QStringLiteral("INSERT INTO nota1 (status) VALUES ('Autorizado o uso da NF-e') RETURNING numero"));
        // The invoice line points to the order through numero_vendas1, which is how its 4 units
        // come off the balance. The store is copied from the header so that both rows agree.
        sql(QStringLiteral("INSERT INTO nota2 (numero, loja, codigo_produto, qtd, numero_vendas1) SELECT numero, loja, %1, 4, %2 "
                           "FROM nota1 WHERE numero = %3").arg(produto).arg(pedido).arg(nota.toInt()));
        lista = valor(QStringLiteral("INSERT INTO romaneio1 (placa, motorista) VALUES ('ABC1234', 'JOSE') RETURNING numero")).toInt();
    }
    int grupo = 0, pedido = 0, lista = 0;
    qint64 produto = 0;
};

// The balance is followed through the calls: 6 at first, 2 after adding 4, 0 after adding 2 more.
// Refused additions must leave it unchanged.
TEST_F(Romaneios, BalanceCheckAllowsWhatIsLeftAndAsksBeforeAddingAgain)
{
    Romaneio r(db());
    r.usuario = QStringLiteral("ana");
    r.hoje = [] { return QDate(2026, 6, 2); };
    r.controlarSaldo = true;
    // 7 is above the 6 available, and the message gives the quantity with two decimals and a
    // comma.
    EXPECT_FALSE(r.Adicionar(lista, {pedido, produto, QStringLiteral("AGUA"), Decimal::fromInt(7)}));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Quantidade final do pedido foi atingida no produto \r%1 - AGUA quantidade "
                                                      "disponível 6,00\rAjuste a quantidade para continuar.").arg(produto)});
    ASSERT_TRUE(r.Adicionar(lista, {pedido, produto, QStringLiteral(" AGUA "), Decimal::fromInt(4)}));
    // One unit would fit in the 2 left, so the No is the reason for this refusal.
    caixas->answer(false);
    EXPECT_FALSE(r.Adicionar(lista, {pedido, produto, QStringLiteral("AGUA"), Decimal::fromInt(1)}));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Este pedido já está no romaneio, deseja adicionar novamente?")});
    caixas->answer(true);
    EXPECT_TRUE(r.Adicionar(lista, {pedido, produto, QStringLiteral("AGUA"), Decimal::fromInt(2)}));
    // Answering Yes does not lift the balance limit: nothing is left, so even half a unit is
    // refused.
    caixas->answer(true);
    EXPECT_FALSE(r.Adicionar(lista, {pedido, produto, QStringLiteral("AGUA"), Decimal::fromString(u"0.5")}));
    mensagens();
    const auto linhas = r.Linhas(lista);
    ASSERT_EQ(linhas.size(), 2);
    // Sequences run 1, 2: the three refused attempts used up no number.
    EXPECT_EQ(linhas[0].value(QStringLiteral("seq")).toInt(), 1);
    EXPECT_EQ(linhas[1].value(QStringLiteral("seq")).toInt(), 2);
    // The history text is made from the `hoje` and `usuario` set on the object, which is why the
    // test fixes both.
    EXPECT_EQ(linhas[0].value(QStringLiteral("historico")).toString(), QStringLiteral("Adicionado as 02/06/2026 por ana"));
    // The customer has no address, so the five empty parts leave just their separators.
    EXPECT_EQ(linhas[0].value(QStringLiteral("endereco")).toString(), QStringLiteral(", , , , "));
    EXPECT_EQ(linhas[0].value(QStringLiteral("grupo")).toString(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(linhas[0].value(QStringLiteral("nome_produto")).toString(), QStringLiteral("%1 -  AGUA").arg(produto));
    // the empty fields
    const struct { LinhaRomaneio l; const char* msg; } vazios[] = {
        {{0, produto, {}, Decimal::fromInt(1)}, "Nº do pedido não foi informado, verifique!"},
        {{pedido, 0, {}, Decimal::fromInt(1)}, "Código do produto não foi informado, verifique!"},
        {{pedido, produto, {}, Decimal()}, "Quantidade não foi informado, verifique!"},
        {{pedido + 1000, produto, {}, Decimal::fromInt(1)}, "O pedido não foi encontrado, verifique."},
    };
    // Each case must give exactly one message. The third names an order already on the list and
    // still brings no question, so the field checks come before the one about adding again.
    for (const auto& k : vazios) {
        EXPECT_FALSE(r.Adicionar(lista, k.l));
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(k.msg)});
    }
    // without the setting anything is added
    r.controlarSaldo = false;
    // With the control off neither the balance nor the repeated order matters: 50 units go in, and
    // the next read of the messages holds no question about it.
    EXPECT_TRUE(r.Adicionar(lista, {pedido, produto, QStringLiteral("AGUA"), Decimal::fromInt(50)}));
    // A list must be chosen even with the control off; number 0 means none.
    EXPECT_FALSE(r.Adicionar(0, {pedido, produto, QStringLiteral("AGUA"), Decimal::fromInt(1)}));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Selecione um romaneio para incluir.")});
}

// A line added to the list whose commit's answer is lost (the server wrote it): with the connection
// made again it is found by the transaction's number and told added; not made again, the clerk reads
// that whether it was added is not known and what to check. Either way it is on the list once (told
// failed, the clerk's second "Adicionar" loaded it twice).
TEST_F(Romaneios, LineWhoseAnswerIsLostIsOnTheListOnce)
{
    qvrtest::ProxyCommit proxy;
    // Both rounds add to the same list, so the expected count grows: 1 row after the first round
    // and 2 after the second.
    int linhas = 0;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "conexão refeita" : "conexão não refeita");
        platform::InterlocutorRoteiro quem;
        bool ok = false;
        comCommitPerdido(proxy, volta, [&](QSqlDatabase rede) {
            Romaneio r(rede);
            r.usarInterlocutor(quem);
            ok = r.Adicionar(lista, {pedido, produto, QStringLiteral("AGUA"), Decimal::fromInt(2)});
        });
        const apoio::Falas f = apoio::falas(quem);
        if (volta) {
            EXPECT_TRUE(ok);
            // A successful addition is silent, so a recovered one must be silent too.
            EXPECT_TRUE(f.empty());
        } else {
            EXPECT_FALSE(ok);
            ASSERT_EQ(f.size(), 1u);
            EXPECT_EQ(f[0].first, platform::Interlocutor::Tipo::Erro);
            EXPECT_TRUE(f[0].second.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o produto %1 do pedido %2 era "
                                                              "adicionado e não pôde ser refeita: não se sabe se ele foi adicionado ao "
                                                              "romaneio %3.")
                                                   .arg(produto)
                                                   .arg(pedido)
                                                   .arg(lista)))
                << f[0].second.toStdString();
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM romaneio2 WHERE numero = %1").arg(lista)), ++linhas);
    }
}

// Each station asks for the whole balance of 6. If both read it before either wrote, 12 units
// would be listed, so check and insertion have to act as one step.
TEST_F(Romaneios, TwoStationsAddingTheLastSixAddItOnce)
{
    EXPECT_EQ(duasEstacoes([&](QSqlDatabase banco) {
                  Romaneio r(banco);
                  r.controlarSaldo = true;
                  return r.Adicionar(lista, {pedido, produto, QStringLiteral("AGUA"), Decimal::fromInt(6)});
              }),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM romaneio2 WHERE numero = %1").arg(lista)), 1);
    mensagens();
}

// Here the control stays off, so the import takes the order's full 10 units although 4 are already
// invoiced.
TEST_F(Romaneios, ImportRemoveAndSeparationOfPostedOrdersOnly)
{
    Romaneio r(db());
    EXPECT_EQ(r.ImportarPedido(lista, pedido), 1);  // the returned and the empty lines are skipped
    EXPECT_FALSE(r.PedidoValido(pedido + 1000));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Venda está como estornada ou não foi localizada, verifique!")});
    EXPECT_TRUE(r.PedidoValido(pedido));
    const int outro = venda(cliente(QStringLiteral("OUTRO"), QString(), QString()), QDate(2026, 6, 3));
    sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, devolvido) VALUES (%1, %2, 'AGUA', 3, 'N')")
            .arg(outro).arg(produto));
    EXPECT_EQ(r.ImportarPedido(lista, outro), 1);
    // The separation adds up by product: 10 from the first order and 3 from the second make a
    // single row of 13.
    auto sep = r.Separacao(lista);
    ASSERT_EQ(sep.size(), 1);
    EXPECT_EQ(Decimal::fromString(sep[0].value(QStringLiteral("qtd")).toString()), Decimal::fromInt(13));
    EXPECT_EQ(sep[0].value(QStringLiteral("un")).toString(), QStringLiteral("CX"));
    // Just the sale's state changes; the packing list is not touched. Its line must still vanish
    // from Linhas, and the separation falls from 13 back to 10.
    sql(QStringLiteral("UPDATE vendas1 SET lancado = 'E' WHERE numero = %1").arg(outro));
    EXPECT_EQ(r.Linhas(lista).size(), 1);
    sep = r.Separacao(lista);
    ASSERT_EQ(sep.size(), 1);
    EXPECT_EQ(Decimal::fromString(sep[0].value(QStringLiteral("qtd")).toString()), Decimal::fromInt(10));
    caixas->answer(true);
    // The question comes before the search, so a sequence that does not exist is also asked about
    // and then told as nothing to remove.
    EXPECT_FALSE(r.Remover(lista, 99));
    caixas->answer(true);
    EXPECT_TRUE(r.Remover(lista, 1));
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Deseja remover o pedido selecionado?"), QStringLiteral("Nenhum pedido para ser removido."),
                                        QStringLiteral("Deseja remover o pedido selecionado?"), QStringLiteral("Pedido removido com sucesso.")}));
    // the list itself is never deleted
    ControladorRegistro c(CadastroRomaneio(), db());
    c.Abrir();
    ASSERT_TRUE(c.Pesquisar(0, QString::number(lista)));
    // Deletion is barred twice: the button is disabled, and a direct call to Excluir is refused as
    // well.
    EXPECT_FALSE(c.BotoesHabilitados().excluir);
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM romaneio1 WHERE numero = %1").arg(lista)), 1);
}

// With no box installed the follow-up, the cashback campaigns and the points programme tell and ask
// through the interlocutor handed to them: a reversed period is refused, a campaign is launched with
// its notice, the points are reset only after a yes.
TEST_F(Vendas, ToldAndAskedThroughTheGivenInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    cliente(QStringLiteral("PONTOS ROTEIRO"), QString(), QString());
    sql(QStringLiteral("UPDATE clientes SET pontos = 50"));
    caixas.reset();
    platform::InterlocutorRoteiro quem;
    CampanhasCashback cb(db());
    cb.usarInterlocutor(quem);
    CampanhaCashback campanha;
    campanha.grupo = 902;
    campanha.inicio = QDateTime(QDate(2040, 8, 1), QTime(8, 0));  // apart from the other tests' campaigns
    campanha.fim = campanha.inicio.addDays(-1);
    campanha.valor = Decimal::fromString(u"1.5");
    ProgramaPontos programa;
    programa.valor = Decimal::fromString(u"20");
    programa.pontos = 2;
    const QString reiniciar = QStringLiteral("Deseja realmente Resetar os pontos de todos os Clientes?");
    // Lets the two points cases check the table itself and not just the returned value.
    auto comPontos = [&] { return conta(QStringLiteral("SELECT count(*) FROM clientes WHERE pontos <> 0")) > 0; };
    // One row per situation. `resposta` stays empty where no question is expected, `falas` is the
    // complete conversation in order, and `feito` is what the action must return.
    struct Caso {
        const char* nome;
        std::optional<bool> resposta;
        std::function<bool()> acao;
        apoio::Falas falas;
        bool feito;
    } casos[] = {
        {"pós-venda, período invertido", {}, [&] { return PeriodoPosVendaValido(kHojeVendas, kHojeVendas.addDays(-1), quem); },
         {{Tipo::Alerta, QStringLiteral("Data início maior que data final, ajuste a data iníco!!!")}}, false},
        {"cashback, período invertido", {}, [&] { return cb.Lancar(campanha).has_value(); }, {{Tipo::Alerta, kPeriodoCashback}}, false},
        {"cashback lançado", {}, [&] { campanha.fim = campanha.inicio.addDays(5); return cb.Lancar(campanha).has_value(); },
         {{Tipo::Aviso, QStringLiteral("Campanha cadastrada com sucesso!Ative ela para liberar o CashBack!!!")}}, true},
        {"programa gravado", {}, [&] { GravarProgramaPontos(programa, db(), quem); return LerProgramaPontos(db()).pontos == 2; },
         {{Tipo::Aviso, QStringLiteral("Promoção Gravada com Sucesso")}}, true},
        {"pontos, Não", false, [&] { return ReiniciarPontosClientes(db(), quem) || !comPontos(); }, {{Tipo::Pergunta, reiniciar}}, false},
        {"pontos, Sim", true, [&] { return ReiniciarPontosClientes(db(), quem) && !comPontos(); },
         {{Tipo::Pergunta, reiniciar}, {Tipo::Aviso, QStringLiteral("Pontos Reinicializados com Sucesso!")}}, true},
    };
    // The cases share state and must run in this order: the refused campaign still has its
    // reversed period, which the following case mends inside its action, and the No has to find
    // the points that the Yes then clears.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        quem.limpar();
        // An answer is queued just for the cases that ask something, after the previous
        // conversation has been cleared.
        if (k.resposta) quem.responder(*k.resposta);
        EXPECT_EQ(k.acao(), k.feito);
        EXPECT_EQ(apoio::falas(quem), k.falas);
    }
}

// The packing list alike: no list chosen, an order not posted, an order already on the list added
// again only after a yes, a line removed only after a yes.
TEST_F(Romaneios, ToldAndAskedThroughTheGivenInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    caixas.reset();
    platform::InterlocutorRoteiro quem;
    Romaneio r(db());
    r.usarInterlocutor(quem);
    r.usuario = QStringLiteral("ana");
    r.hoje = [] { return QDate(2026, 6, 2); };
    r.controlarSaldo = true;
    // One unit per line: the two additions that succeed use 2 of the 6 available, so the balance
    // check does not interfere with the question.
    const LinhaRomaneio agua{pedido, produto, QStringLiteral("AGUA"), Decimal::fromInt(1)};
    const QString denovo = QStringLiteral("Este pedido já está no romaneio, deseja adicionar novamente?");
    const QString remover = QStringLiteral("Deseja remover o pedido selecionado?");
    // Reads the sequence of the first line at the moment of the call, so the removal cases need
    // not assume a number.
    auto primeira = [&] { return r.Linhas(lista).at(0).value(QStringLiteral("seq")).toInt(); };
    struct Caso {
        const char* nome;
        std::optional<bool> resposta;
        std::function<bool()> acao;
        apoio::Falas falas;
        bool feito;
        int linhas;  // on the list afterwards
    } casos[] = {
        {"sem romaneio", {}, [&] { return r.Adicionar(0, agua); }, {{Tipo::Alerta, QStringLiteral("Selecione um romaneio para incluir.")}}, false, 0},
        {"pedido não lançado", {}, [&] { return r.PedidoValido(pedido + 1000); },
         {{Tipo::Alerta, QStringLiteral("Venda está como estornada ou não foi localizada, verifique!")}}, false, 0},
        {"primeira vez", {}, [&] { return r.Adicionar(lista, agua); }, {}, true, 1},
        {"de novo, Não", false, [&] { return r.Adicionar(lista, agua); }, {{Tipo::Pergunta, denovo}}, false, 1},
        {"de novo, Sim", true, [&] { return r.Adicionar(lista, agua); }, {{Tipo::Pergunta, denovo}}, true, 2},
        {"remover, Não", false, [&] { return r.Remover(lista, primeira()); }, {{Tipo::Pergunta, remover}}, false, 2},
        {"remover, Sim", true, [&] { return r.Remover(lista, primeira()); },
         {{Tipo::Pergunta, remover}, {Tipo::Aviso, QStringLiteral("Pedido removido com sucesso.")}}, true, 1},
    };
    // Each case starts from the list left by the one before, with 0, 0, 1, 1, 2, 2 and 1 lines in
    // turn. Inserting or moving a case changes the counts that follow.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        quem.limpar();
        if (k.resposta) quem.responder(*k.resposta);
        EXPECT_EQ(k.acao(), k.feito);
        EXPECT_EQ(apoio::falas(quem), k.falas);
        // The count shows that a refusal or a No changed nothing, which the returned value alone
        // would not prove.
        EXPECT_EQ(int(r.Linhas(lista).size()), k.linhas);
    }
}

}  // namespace
