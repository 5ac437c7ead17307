// The main window's tools on PostgreSQL: the monthly snapshot raced by two connections, zeroing
// the stock, the SNGPC cycle, the voiding with a stand-in component, and the idle watcher on an
// injected clock.
#include "apoio.h"
#include "support/durante_transacao.h"
#include "support/imprime_qstring.h"

#include "platform/exception.h"
#include "platform/segredos.h"
#include "products/estoque.h"
#include "shell/principal/acesso/protecao_tela.h"
#include "shell/principal/ferramentas/ferramentas.h"

#include <QSqlQuery>

#include <thread>

using namespace shell;

// Two connections ask for the same month at once, one on its own thread, and exactly one call may
// return true. Products 7101 and 7102 inserted here are also used by the next test, which only
// updates them, so this one has to run first.
TEST(Ferramentas, PosicaoDoMesUmaVezComDuasConexoes)
{
    // Removes the rows the count below looks at, so the expected 1 can only come from this race.
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE nome = 4"));
    // 7101 gives the checked total: cost 2 times stock 3 is 6. 7102 has a NULL stock, so the
    // snapshot also has to get past a product without a quantity.
    apoio::sql(QStringLiteral("INSERT INTO produtos (codigo, nome, un, custo, estoque, ativo) VALUES (7101, 'P1', 'UN', 2, "
                              "3, true), (7102, 'P2', 'UN', 1, NULL, true)"));
    // The snapshot is filed under the month before this date: 10 May gives mes_referencia 4.
    const QDate hoje(2026, 5, 10);
    bool a = false, b = false;
    std::thread t([&] {
        // Opened inside the thread because Qt allows a QSqlDatabase connection to be used only
        // from the thread that created it.
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("outra"));
        a = GeraPosicaoEstoqueAtualMes(outra, hoje);
    });
    b = GeraPosicaoEstoqueAtualMes(apoio::db(), hoje);
    // The join comes before any check: until then the other thread may still be writing a, and its
    // transaction may not be finished.
    t.join();
    EXPECT_NE(a, b);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM relatorio_automatico WHERE nome = 4")).toInt(), 1);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT mes_referencia FROM relatorio_automatico WHERE nome = 4")).toInt(), 4);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT total FROM inventario_periodico WHERE codigo_produto = 7101")).toString(),
              QStringLiteral("6"));
    // A later call without any race is refused as well, since the month already has its snapshot.
    EXPECT_FALSE(GeraPosicaoEstoqueAtualMes(apoio::db(), hoje));
}

// Runs the zeroing first with no service registered and then with the real one, and checks the
// three traces it leaves: the audit copy, one manager log line and the stock history.
TEST(Ferramentas, ZerarEstoqueDeixaAuditoriaELogDoGerente)
{
    apoio::sql(QStringLiteral("UPDATE produtos SET estoque = 5 WHERE codigo = 7101"));
    // One stock above zero and one below, so a zeroing that handled only positive quantities would
    // fail here.
    apoio::sql(QStringLiteral("UPDATE produtos SET estoque = -2.5 WHERE codigo = 7102"));
    const int antes = apoio::valor(QStringLiteral("SELECT count(*) FROM logs_gerente")).toInt();
    // Without the stock service nothing changes.
    DefinirZerarEstoque(nullptr);
    EXPECT_THROW(ZerarEstoque(apoio::db(), QStringLiteral("1-ana"), QStringLiteral("gerente1"), 1), Exception);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 7101")).toInt(), 5);

    // ZerarEstoque reaches the stock code through this registered function. It is set back to null
    // after the call so that the registration does not carry over into later tests.
    DefinirZerarEstoque(&UFuncoesProdutos::ZerarEstoque);
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(apoio::db());
    // Marks the end of the audit table before the zeroing. The query below takes the first 7101
    // row past this mark, so copies left by earlier updates are not mistaken for it; COALESCE
    // gives 0 when the table is empty.
    const int ultimaAuditoria = apoio::valor(QStringLiteral("SELECT COALESCE(max(id_audit), 0) FROM tab_produtos_audit")).toInt();
    // At least 2, not exactly 2: the call covers the whole products table, where other rows may
    // hold stock too.
    EXPECT_GE(ZerarEstoque(apoio::db(), QStringLiteral("1-ana"), QStringLiteral("gerente1"), 1), 2);
    DefinirZerarEstoque(nullptr);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM produtos WHERE coalesce(estoque, 0) <> 0")).toInt(), 0);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM logs_gerente")).toInt(), antes + 1);
    // The copy of the row as it was, first in the zeroing's transaction.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT estoque FROM tab_produtos_audit WHERE codigo = 7101 AND id_audit > %1 "
                                          "ORDER BY id_audit LIMIT 1")
                               .arg(ultimaAuditoria))
                  .toDouble(),
              5.0);
    // Each change is in the stock history, before and after, as every other stock change.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd_antiga::numeric(14,2) || '>' || "
                                          "qtd_nova::numeric(14,2) || ':' || motivo, ' ' ORDER BY codigo_produto) FROM "
                                          "produtos_estoque WHERE codigo_produto IN (7101, 7102)"))
                  .toString(),
              QStringLiteral("7101:5.00>0.00:ZERAR ESTOQUE PRODUTOS 7102:-2.50>0.00:ZERAR ESTOQUE PRODUTOS"));
}

// Two stations zeroing at once: the second waits for the first's rows and finds nothing left to
// zero, so each product's stock moves once in its history.
TEST(Ferramentas, ZerarEstoqueEmDuasEstacoesMoveUmaVez)
{
    // ON CONFLICT puts the stocks back to 4 and -1 when the products already exist, so the test
    // can be repeated on the same database.
    apoio::sql(QStringLiteral("INSERT INTO produtos (codigo, nome, un, custo, estoque, ativo) VALUES (7111, 'Z1', 'UN', 1, 4, "
                              "true), (7112, 'Z2', 'UN', 1, -1, true) ON CONFLICT (codigo) DO UPDATE SET estoque = "
                              "EXCLUDED.estoque"));
    DefinirZerarEstoque(&UFuncoesProdutos::ZerarEstoque);
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(apoio::db());
    // Both start at -1 because 0 is a meaningful result here: it tells a second zeroing that ran
    // and found nothing from one that never ran.
    int primeira = -1, segunda = -1;
    // Each closure works on the connection it is handed, not on apoio::db(), since the two
    // zeroings need separate transactions for one to wait on the other. An empty text back means
    // the overlap went as planned.
    const QString falha = qvrtest::DuranteTransacao(
        QStringLiteral("zerar"),
        [&](QSqlDatabase db) { primeira = ZerarEstoque(db, QStringLiteral("1-ana"), QStringLiteral("gerente1"), 1); },
        [&](QSqlDatabase db) { segunda = ZerarEstoque(db, QStringLiteral("2-bia"), QStringLiteral("gerente1"), 2); });
    DefinirZerarEstoque(nullptr);
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_GE(primeira, 2);
    EXPECT_EQ(segunda, 0);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM produtos WHERE coalesce(estoque, 0) <> 0")).toInt(), 0);
    // Ordered by lancamento within the product, so a second movement would show up as an extra
    // entry such as 7111:0.00>0.00.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd_antiga::numeric(14,2) || '>' || "
                                          "qtd_nova::numeric(14,2), ' ' ORDER BY codigo_produto, lancamento) FROM "
                                          "produtos_estoque WHERE codigo_produto IN (7111, 7112)"))
                  .toString(),
              QStringLiteral("7111:4.00>0.00 7112:-1.00>0.00"));
}

// Takes the store through closed, open, a closing that fails, and a closing that works. After the
// failure both the sales lines and the state must be as before, which shows they change in one
// transaction.
TEST(Ferramentas, CicloSngpcEFalhaNoMeioNaoMudaNada)
{
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT 1, 1 WHERE NOT EXISTS (SELECT 1 FROM "
                              "parametros_nota WHERE estacao = 1 AND loja = 1)"));
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT 2, 1 WHERE NOT EXISTS (SELECT 1 FROM "
                              "parametros_nota WHERE estacao = 2 AND loja = 1)"));
    // Starting point for the notice: store closed and log empty, which reads as transmission due
    // today. The opening below writes to that log, and the notice then counts 7 days.
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET situacao_inventario = 'F' WHERE loja = 1"));
    apoio::sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
    EXPECT_EQ(TextoAvisoSngpc(apoio::db()), QStringLiteral("Hoje é o dia para efetuar a transmissão do SNGPC!"));
    // Uses the real current date because TextoAvisoSngpc takes no date of its own; a fixed day
    // would make the 7 change with the calendar.
    EXPECT_EQ(AbrirInventario(apoio::db(), 1, 1, QDate::currentDate()), QString());
    EXPECT_EQ(LerInventario(apoio::db(), 2, 1).situacao, QStringLiteral("A"));  // every station of the store
    EXPECT_EQ(TextoAvisoSngpc(apoio::db()), QStringLiteral("Faltam 7 dias para transmissão do SNGPC!"));
    apoio::sql(QStringLiteral("INSERT INTO vendas1_sngpc DEFAULT VALUES"));
    // A failure midway (a sequence that is missing) leaves everything as it was.
    qvrtest::comoAdministrador(QStringLiteral("ALTER SEQUENCE entrada2_sngpc_pk_seq RENAME TO entrada2_sngpc_pk_seq_x"), apoio::db());
    EXPECT_THROW(FecharInventario(apoio::db(), 1, 1, true, LerInventario(apoio::db(), 1, 1)), std::exception);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM vendas1_sngpc")).toInt(), 1);
    EXPECT_EQ(LerInventario(apoio::db(), 1, 1).situacao, QStringLiteral("A"));
    // The name has to be restored before the next closing. The checks above are EXPECT and not
    // ASSERT for the same reason: a failed ASSERT would leave the test at once, with the sequence
    // still renamed for whatever runs next.
    qvrtest::comoAdministrador(QStringLiteral("ALTER SEQUENCE entrada2_sngpc_pk_seq_x RENAME TO entrada2_sngpc_pk_seq"), apoio::db());
    EXPECT_EQ(FecharInventario(apoio::db(), 1, 1, false, LerInventario(apoio::db(), 1, 1)), QString());
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM vendas1_sngpc")).toInt(), 0);
    EXPECT_EQ(LerInventario(apoio::db(), 2, 1).situacao, QStringLiteral("F"));
    // The table is empty at this point, so a new line with lancamento 1 shows that the closing
    // also restarted the numbering.
    apoio::sql(QStringLiteral("INSERT INTO vendas1_sngpc DEFAULT VALUES"));
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT max(lancamento) FROM vendas1_sngpc")).toInt(), 1);

    // A stored password may be in protected form or in plain text, and both are matched. Empty
    // against empty is refused although the two are equal, so a missing password does not open the
    // way.
    const QString guardada = platform::Segredos::proteger(QStringLiteral("farma123"));
    EXPECT_TRUE(ConfereSenhaSngpc(QStringLiteral("farma123"), guardada));
    EXPECT_FALSE(ConfereSenhaSngpc(QStringLiteral("farma12"), guardada));
    EXPECT_TRUE(ConfereSenhaSngpc(QStringLiteral("antiga"), QStringLiteral("antiga")));
    EXPECT_FALSE(ConfereSenhaSngpc(QString(), QString()));
}

// Each command reads the state before its questions and password; what another station did
// meanwhile is found again under the store's rows: the inventory is not opened twice, and a closing
// answered late neither deletes the lines another station's closing kept nor empties the period
// opened after it.
TEST(Ferramentas, AberturaEFechamentoDeOutraEstacaoNaoSeRepetem)
{
    for (int estacao : {1, 2})
        apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT %1, 1 WHERE NOT EXISTS (SELECT 1 FROM "
                                  "parametros_nota WHERE estacao = %1 AND loja = 1)")
                       .arg(estacao));
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET situacao_inventario = 'F', inventario_confirmado = 'N' WHERE loja = 1"));
    apoio::sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
    apoio::sql(QStringLiteral("DELETE FROM inventario"));
    // Station 2 has its own connection but runs on the same thread. The steps follow one another
    // in a fixed order, and the overlap is reproduced by passing on a state read earlier.
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("estacao2"));
    const QDate hoje = QDate::currentDate();
    const auto aberturas = [] {
        return apoio::valor(QStringLiteral("SELECT count(*) FROM log_transmissao_sngpc WHERE mensagem = 'INVENTARIO ABERTO "
                                           "PARA LANÇAMENTOS'"))
            .toInt();
    };
    const auto linhas = [] {
        return apoio::valor(QStringLiteral("SELECT coalesce(string_agg(lote, ',' ORDER BY lote), '') FROM inventario")).toString();
    };
    const auto contar = [](const QString& lote) {
        apoio::sql(QStringLiteral("INSERT INTO inventario (nrm, lote, quantidade) VALUES ('1234567890123', '%1', 5)").arg(lote));
    };

    // Both read it closed; station 2 opens first.
    EXPECT_EQ(LerInventario(apoio::db(), 1, 1).situacao, QStringLiteral("F"));
    EXPECT_EQ(AbrirInventario(outra, 2, 1, hoje), QString());
    // Changes a value after station 2's opening, so that a second opening overwriting the store's
    // rows would be noticed below.
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET inventario_confirmado = 'S' WHERE loja = 1"));
    EXPECT_EQ(AbrirInventario(apoio::db(), 1, 1, hoje), QStringLiteral("ATENÇÃO! inventário já esta aberto."));
    EXPECT_EQ(aberturas(), 1);
    EXPECT_EQ(LerInventario(apoio::db(), 1, 1).confirmado, QStringLiteral("S"));

    // Both read it open; station 2 closes keeping the lines, station 1's "delete" comes after.
    contar(QStringLiteral("L1"));
    // Kept from before station 2's closing and passed on afterwards, as happens when a station is
    // still waiting for its user to answer.
    EstadoInventario lido = LerInventario(apoio::db(), 1, 1);
    EXPECT_EQ(FecharInventario(outra, 2, 1, false, LerInventario(outra, 2, 1)), QString());
    EXPECT_EQ(FecharInventario(apoio::db(), 1, 1, true, lido), QStringLiteral("ATENÇÃO! inventário já esta fechado."));
    EXPECT_EQ(linhas(), QStringLiteral("L1"));

    // Station 1 reads it open; station 2 closes it, opens the next period and counts a line.
    EXPECT_EQ(AbrirInventario(outra, 2, 1, hoje), QString());
    // This time the old state is harder to tell from the current one: when it is used, the store
    // is open again, with the same situacao 'A' and the same opening date. Comparing only those
    // two would let the late closing delete L2.
    lido = LerInventario(apoio::db(), 1, 1);
    EXPECT_EQ(FecharInventario(outra, 2, 1, true, LerInventario(outra, 2, 1)), QString());
    EXPECT_EQ(AbrirInventario(outra, 2, 1, hoje), QString());
    contar(QStringLiteral("L2"));
    EXPECT_EQ(FecharInventario(apoio::db(), 1, 1, true, lido),
              QStringLiteral("O inventário foi fechado e aberto de novo em outra estação enquanto esta operação aguardava: "
                             "nada foi apagado. Confira o inventário e feche-o de novo, se for o caso."));
    EXPECT_EQ(linhas(), QStringLiteral("L2"));
    EXPECT_EQ(LerInventario(apoio::db(), 1, 1).situacao, QStringLiteral("A"));

    // Read again, the closing goes through.
    EXPECT_EQ(FecharInventario(apoio::db(), 1, 1, true, LerInventario(apoio::db(), 1, 1)), QString());
    EXPECT_EQ(linhas(), QString());
    EXPECT_EQ(LerInventario(outra, 2, 1).situacao, QStringLiteral("F"));
}

namespace {

// Answers with a preset reply and records how it was called, so the voiding runs without any
// outside service.
class ComponenteFalso : public ComponenteInutilizacao {
public:
    Resposta resposta{102, QStringLiteral("Inutilizacao homologada"), QStringLiteral("135260000001"), QStringLiteral("<xml/>")};
    int chamadas = 0;
    int tempoNaChamada = 0;
    Resposta Inutilizar(const QString&, const QString&, int, int, int, qint64, qint64) override
    {
        ++chamadas;
        // Copied during the call because the caller changes timeoutMs only for its duration:
        // 500000 is seen here, 60000 once it has returned.
        tempoNaChamada = timeoutMs;
        return resposta;
    }
};

}  // namespace

TEST(Ferramentas, InutilizacaoComComponenteFalso)
{
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce"));
    // Occupies numbers in two ways: 1 to 100 as an already voided range, which 10 to 20 falls
    // into, and 206 as the number of a sale, which lies inside 205 to 208.
    apoio::sql(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim) VALUES (1, 100)"));
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, numero_cfe, protocolo_nfce) VALUES (66001, 206, '1352')"));
    QSqlDatabase reg = qvrtest::openConnection(QStringLiteral("registro"));
    ComponenteFalso c;
    // chamadas is how many times the component may be called for the case. The refused ranges
    // expect 0, so they must be turned down before anything is sent.
    struct Caso {
        const char* ini;
        const char* fim;
        const char* mensagem;
        int chamadas;
    };
    const Caso casos[] = {
        {"10", "20", "Um numero da faixa já foi utilizado!", 0},
        {"205", "208", "Um numero da faixa já foi utilizado!", 0},
        {"30x", "40", "devem ser números inteiros", 0},
        {"300", "200", "menor ou igual", 0},
        {"300", "310", "Inutilizado com sucesso!", 1},
    };
    for (const Caso& k : casos) {
        const int antes = c.chamadas;
        const QString m = InutilizarNumeracao(apoio::db(), reg, c, QLatin1String(k.ini), QLatin1String(k.fim),
                                              QStringLiteral("Erro de numeração no sistema"), QStringLiteral("123"), 1, 2026);
        EXPECT_TRUE(m.contains(QString::fromUtf8(k.mensagem))) << m.toStdString();
        EXPECT_EQ(c.chamadas - antes, k.chamadas) << k.ini;
        EXPECT_EQ(c.timeoutMs, 60000);
    }
    EXPECT_EQ(c.tempoNaChamada, 500000);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT protocolo FROM numeracao_inutilizada_nfce WHERE numero_inicio = 300"))
                  .toString(),
              QStringLiteral("135260000001"));
    // A rejection comes back with no protocol and no XML. The code must appear in the message, and
    // no voided range may be recorded for 400.
    c.resposta = {241, QStringLiteral("Rejeição: Um número da faixa já foi utilizado"), {}, {}};
    const QString m = InutilizarNumeracao(apoio::db(), reg, c, QStringLiteral("400"), QStringLiteral("401"),
                                          QStringLiteral("Erro de numeração no sistema"), QStringLiteral("123"), 1, 2026);
    EXPECT_TRUE(m.contains(QStringLiteral("241"))) << m.toStdString();
    EXPECT_FALSE(apoio::valor(QStringLiteral("SELECT 1 FROM numeracao_inutilizada_nfce WHERE numero_inicio = 400")).isValid());
    // parameters with no issuer's CNPJ: told what to fill in, nothing held nor asked
    const int antes = c.chamadas;
    const QString semCnpj = InutilizarNumeracao(apoio::db(), reg, c, QStringLiteral("500"), QStringLiteral("501"),
                                                QStringLiteral("Erro de numeração no sistema"), QString(), 1, 2026);
    EXPECT_TRUE(semCnpj.contains(QStringLiteral("CNPJ do emitente"))) << semCnpj.toStdString();
    EXPECT_EQ(c.chamadas, antes);
    EXPECT_FALSE(apoio::valor(QStringLiteral("SELECT 1 FROM nfce_documentos WHERE numero = 500")).isValid());
}

// The clock, the active window and the opening are all replaced by functions, so hours pass
// without waiting and each Tick is called by hand.
TEST(ProtecaoTela, RelogioInjetado)
{
    QDateTime agora(QDate(2026, 5, 10), QTime(9, 0));
    TProtecaoTela p(QStringLiteral("FrmMenu"));
    p.agora = [&] { return agora; };
    QString ativo = QStringLiteral("FrmOutro");
    p.formAtivo = [&] { return ativo; };
    int execucoes = 0, aberturas = 0;
    p.OnExecute = [&] { ++execucoes; };
    p.abrirProtecao = [&] { ++aberturas; };
    p.Minutos = 5;
    p.Entrada();
    // Ten minutes is twice the limit, so only the missing activation of the main window can hold
    // the opening back.
    agora = agora.addSecs(600);
    p.Tick();
    EXPECT_EQ(aberturas, 0);  // the main window was never active
    ativo = QStringLiteral("FrmMenu");
    p.Entrada();
    agora = agora.addMSecs(300000);
    p.Tick();
    EXPECT_EQ(aberturas, 0);  // exactly the limit: not yet
    // The comparison is strict: 300000 ms is the 5 minute limit and 300001 is the first value that
    // opens the protection.
    agora = agora.addMSecs(1);
    ativo = QStringLiteral("FrmOutro");  // armed for good once
    p.Tick();
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(execucoes, 1);
    p.Tick();
    EXPECT_EQ(aberturas, 1);  // the idle count starts again
    p.Ativo = false;
    agora = agora.addSecs(3600);
    p.Tick();
    EXPECT_EQ(aberturas, 1);
    // An hour has passed since the last opening, yet while bloqueioAberto answers true the tick
    // does not open a second one.
    p.Ativo = true;
    p.bloqueioAberto = [] { return true; };
    p.Tick();
    EXPECT_EQ(aberturas, 1);
}
