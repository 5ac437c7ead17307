// The allocation rule, the stops before anything is stored, the storing's checks under the row
// lock, the kept key of a regeneration and the consultation of a stored note.

#include "geracao_fixture.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/sobrescrita_nfe.h"
#include "invoicing/nfe/monitor_comandos.h"
#include "invoicing/nfe/ui/frm_gerenciar_nfe.h"
#include "invoicing/emissao/importacao/ui/importacoes_nfe.h"
#include "invoicing/emissao/ui/frm_emitir_nfe.h"
#include "platform/messagebox.h"
#include "support/durante_transacao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTableWidget>
#include "invoicing/emissao/geracao/servicos_geracao.h"
#include "invoicing/emissao/nota_nfe.h"

namespace geracaotest {

// Each case gives a value, the items' totals and the share expected for each item. Together they
// pin three parts of the rule: shares are proportional and rounded to the cent, an item with no
// total gets 0.00, and the last item takes whatever is left, so the shares add up to the value
// exactly.
TEST(RateioGeracao, CadaValorSeRepartePelosProdutosSemSobraNemFalta)
{
    // Amounts are parsed from text, so cents such as 33.34 never pass through a binary
    // floating-point literal, which could not hold them exactly.
    const auto m = [](const char* t) { return Currency::parse(QString::fromLatin1(t)); };
    struct Caso {
        const char* valor;
        std::vector<std::optional<Currency>> totais;
        std::vector<const char*> partes;
    };
    // In the first row 10.00 × 33.33 / 100 rounds to 3.33 twice and the last item gets 10.00 −
    // 6.66 = 3.34. For 0.02 over four equal items the exact half cent 0.005 goes down to 0.00, so
    // the last carries the whole 0.02. For 0.10 over 99 and 1 the share 0.099 goes up to 0.10,
    // which leaves 0.00 for the last.
    const std::vector<Caso> casos = {
        {"10.00", {m("33.33"), m("33.33"), m("33.34")}, {"3.33", "3.33", "3.34"}},
        {"10.00", {m("50"), m("50"), m("50")}, {"3.33", "3.33", "3.34"}},
        {"10.00", {m("50"), std::nullopt, m("50")}, {"5.00", "0.00", "5.00"}},
        {"0.02", {m("1"), m("1"), m("1"), m("1")}, {"0.00", "0.00", "0.00", "0.02"}},
        {"0.10", {m("99"), m("1")}, {"0.10", "0.00"}},
        {"0.00", {m("1"), m("2")}, {"0.00", "0.00"}},
    };
    for (const Caso& c : casos) {
        // The result is an optional, so it must be tested before it is dereferenced. The size
        // check after it keeps the indexed comparison within both vectors.
        const auto partes = nfegeracao::RatearNFe(m(c.valor), c.totais);
        ASSERT_TRUE(partes);
        ASSERT_EQ(partes->size(), c.partes.size());
        for (size_t i = 0; i < c.partes.size(); ++i)
            EXPECT_EQ((*partes)[i].toString(2), QLatin1String(c.partes[i])) << c.valor << " item " << i;
    }
    // With no item holding a total there is nothing to carry the 5, so the allocation gives no
    // result at all instead of a list of zeros that would lose the value.
    EXPECT_FALSE(nfegeracao::RatearNFe(m("5"), {std::nullopt}));
}

// Every case starts from an ordinary note and spoils one thing. The refusal must name its cause,
// and the note must be left as it was: no generated file, and the status still in typing, so the
// user can mend it and try again.
TEST_F(Geracao, UmaParadaNaoGravaNada)
{
    // montar receives the note's number and runs after the note's row exists but before fechar, so
    // it can add items, change parameters or create other rows that the generation will meet.
    struct Parada {
        const char* nome;
        std::function<void(int)> montar;
        const char* mensagem;
    };
    // mensagem is a fragment looked for inside the full text, so a case keeps passing when the
    // wording around it changes, but not when the note is stopped for another reason.
    const std::vector<Parada> paradas = {
        {"NCM fora da tabela", [this](int n) { item(n, {{QStringLiteral("ncm"), QStringLiteral("'84713012'")}}); }, "não está na lista"},
        {"código 53", [this](int n) { item(n, {{QStringLiteral("cst_icms"), QStringLiteral("'53'")}}); }, "CST do ICMS 53"},
        {"CSOSN vazio num item do Simples", [this](int n) {
             // The parameter is changed for the whole station and not just for this note, so it
             // would reach the following cases if the loop did not set it back.
             parametro(QStringLiteral("geral_regimecrt"), QStringLiteral("0"));
             item(n, {{QStringLiteral("cst_icms"), QStringLiteral("'00'")}});
         }, "CSOSN 00"},
        {"PIS 05 inválido", [this](int n) { item(n, {{QStringLiteral("cst_pis"), QStringLiteral("''")}}); }, "CST do PIS"},
        {"produto sem origem", [this](int n) { item(n, {{QStringLiteral("codigo_produto"), QStringLiteral("806")}}); }, "Campo Origem"},
        {"saldo do contrato atingido", [this](int n) {
             // The authorised note takes all 10 of the sale, so nothing remains for the 4 of the
             // note under test. Its number is n + 500, here 806, which keeps it away from the
             // numbers 301 to 308 that the loop uses.
             parametro(QStringLiteral("controlar_saldo_venda"), QStringLiteral("true"));
             vendaComSaldo(77001, 10);
             nota(n + 500, {{QStringLiteral("status"), QStringLiteral("'Autorizado o uso da NF-e'")}});
             item(n + 500, {{QStringLiteral("qtd"), QStringLiteral("10")}, {QStringLiteral("numero_vendas1"), QStringLiteral("77001")},
                            {QStringLiteral("pk_vendas2"), QStringLiteral("77001")}});
             item(n, {{QStringLiteral("qtd"), QStringLiteral("4")}, {QStringLiteral("numero_vendas1"), QStringLiteral("77001")},
                      {QStringLiteral("pk_vendas2"), QStringLiteral("77001")}});
         }, "Quantidade final do contrato foi atingida"},
        {"falha do esquema", [this](int n) { item(n, {{QStringLiteral("un"), QStringLiteral("''")}}); }, "uCom"},
        {"operação aberta na gerência", [this](int n) {
             item(n);
             // The operation is opened through a journal of its own, with another connection,
             // station 2 and another user. That object is gone when montar returns, so the refusal
             // must come from what it recorded and not from a live object.
             nfedesk::DiarioOperacoes d(qvrtest::openConnection(QStringLiteral("geracao_diario")), 2, QStringLiteral("OUTRO"));
             nfedesk::OperacaoNFe op;
             op.loja = 1;
             op.numero = n;
             d.Abrir(op);
         }, "operação da nota"},
    };
    // The counter is raised before use, so the cases take 301, 302 and so on. A number of its own
    // for each case keeps one case's rows out of the next one's checks.
    int numero = 300;
    for (const Parada& p : paradas) {
        SCOPED_TRACE(p.nome);
        ++numero;
        // Two of the cases change these parameters and all of them share one database, so both are
        // put back before each case. Without it the balance control or the changed regime would
        // stop later notes for the wrong reason.
        executar(QStringLiteral("UPDATE parametros_nota SET geral_regimecrt = 2, controlar_saldo_venda = false"));
        nota(numero);
        p.montar(numero);
        fechar(numero);
        const nfegeracao::ResultadoGeracaoNFe r = gerador().Gerar(1, numero);
        EXPECT_FALSE(r.gerada);
        EXPECT_TRUE(r.Mensagem().contains(QString::fromUtf8(p.mensagem))) << r.Mensagem().toStdString();
        // The column must still be NULL, not merely empty: a refused generation may not touch the
        // file column at all.
        EXPECT_TRUE(valor(QStringLiteral("SELECT arquivo_gerado FROM nota1 WHERE numero = :pN AND loja = 1"), numero).isNull());
        EXPECT_EQ(valor(QStringLiteral("SELECT status FROM nota1 WHERE numero = :pN AND loja = 1"), numero).toString(), QStringLiteral("Em Digitação"));
    }
}

// The counterpart of the refusal for a used-up sale: 4 of the 10 sold, with nothing invoiced yet,
// must pass while the control is on. It shows that the control stops the excess and not every note
// tied to a sale.
TEST_F(Geracao, OSaldoAindaDisponivelDeixaGerar)
{
    parametro(QStringLiteral("controlar_saldo_venda"), QStringLiteral("true"));
    vendaComSaldo(77002, 10);
    nota(351);
    item(351, {{QStringLiteral("qtd"), QStringLiteral("4")}, {QStringLiteral("numero_vendas1"), QStringLiteral("77002")},
               {QStringLiteral("pk_vendas2"), QStringLiteral("77002")}});
    fechar(351);
    EXPECT_TRUE(gerador().Gerar(1, 351).gerada);
}

// A generator that kept parameters not controlling the sale balance reads no balance; once they
// control it, its next note is held to the balance like a new generator's: within it the note is
// generated (the balance read), past it refused.
TEST_F(Geracao, OSaldoControladoDepoisDeUmaNotaEConferidoNaSeguinte)
{
    parametro(QStringLiteral("controlar_saldo_venda"), QStringLiteral("false"));
    vendaComSaldo(77003, 10);
    // Both notes take 4 of the same sale of 10, so together they would still fit; only the later
    // note of 10 uses the sale up.
    for (int n : {872, 873}) {
        nota(n);
        item(n, {{QStringLiteral("qtd"), QStringLiteral("4")}, {QStringLiteral("numero_vendas1"), QStringLiteral("77003")},
                 {QStringLiteral("pk_vendas2"), QStringLiteral("77003")}});
        fechar(n);
    }
    // One generator serves all the calls of this test, because the kept parameters live in it.
    // Calling gerador() for each note would read them afresh and prove nothing about the change.
    nfegeracao::GeradorNFe g = gerador();
    const nfegeracao::ResultadoGeracaoNFe primeira = g.Gerar(1, 872, false);
    ASSERT_TRUE(primeira.gerada) << primeira.Mensagem().toStdString();
    EXPECT_TRUE(g.Gerar(1, 873, false).gerada);  // the kept parameters, not controlling the balance
    // The parameter changes in the database behind the generator's back. Nothing tells g about it,
    // so its next call has to notice the change by itself.
    parametro(QStringLiteral("controlar_saldo_venda"), QStringLiteral("true"));
    const nfegeracao::ResultadoGeracaoNFe dentro = g.Gerar(1, 873, false);  // 4 of the sale's 10, none invoiced
    EXPECT_TRUE(dentro.gerada) << dentro.Mensagem().toStdString();
    // an authorised note invoiced the whole sale: the kept parameters, now controlling it, refuse the next
    nota(871, {{QStringLiteral("status"), QStringLiteral("'Autorizado o uso da NF-e'")}});
    // This note takes 10 of 10, so the balance falls to zero and the same 4 that passed a moment
    // ago are now refused, by the same generator and for the same note.
    item(871, {{QStringLiteral("qtd"), QStringLiteral("10")}, {QStringLiteral("numero_vendas1"), QStringLiteral("77003")},
               {QStringLiteral("pk_vendas2"), QStringLiteral("77003")}});
    const nfegeracao::ResultadoGeracaoNFe alem = g.Gerar(1, 873, false);
    EXPECT_FALSE(alem.gerada);
    EXPECT_TRUE(alem.Mensagem().contains(QStringLiteral("Quantidade final do contrato foi atingida"))) << alem.Mensagem().toStdString();
}

// Two notes of one sale, neither authorised yet: the second is held to what the first leaves of
// the sale (a note that may still stand at the authority counts; one in typing, cancelled or
// denied does not), so the two never invoice more than the sale together.
TEST_F(Geracao, DuasNotasDeUmaVendaNaoPassamJuntasDoSaldo)
{
    parametro(QStringLiteral("controlar_saldo_venda"), QStringLiteral("true"));
    // conta says whether the other note uses up the balance; the expected outcome and the message
    // checks both derive from it.
    struct Caso {
        const char* nome;
        const char* status;
        const char* cancela;
        int cstat;
        bool conta;
    };
    // A rejected note counts because it can be sent again as it stands. The last three leave the
    // sale free: one is not a document yet, and the other two can no longer become a valid
    // invoice.
    const std::vector<Caso> casos = {
        {"gerada", "Gerada", "N", 0, true},
        {"em contingência", "DPEC", "N", 0, true},
        {"recusada, que a gerência envia de novo", "Rejeicao: Duplicidade de NF-e", "N", 539, true},
        {"em digitação", "Em Digitação", "N", 0, false},
        {"cancelada", "NFe - Cancelada", "S", 101, false},
        {"denegada", "Uso Denegado", "N", 302, false},
    };
    int numero = 880;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The sale's number derives from the counter before it advances, so each case has its own:
        // 77890 for notes 880 and 881, 77892 for 882 and 883. Notes of an earlier case therefore
        // never weigh on a later balance.
        const int venda = 77010 + numero;
        vendaComSaldo(venda, 10);
        const int outra = numero++, esta = numero++;
        nota(outra, {{QStringLiteral("status"), QStringLiteral("'%1'").arg(QString::fromUtf8(c.status))},
                     {QStringLiteral("cancela"), QStringLiteral("'%1'").arg(QLatin1String(c.cancela))},
                     {QStringLiteral("cstat"), QString::number(c.cstat)}});
        nota(esta);
        // Each note asks for 6 of the 10. When the other one counts, 10 − 6 leaves 4, less than
        // the 6 wanted; when it does not, all 10 are free and the note passes. Hence the expected
        // result is the opposite of conta.
        for (int n : {outra, esta})
            item(n, {{QStringLiteral("qtd"), QStringLiteral("6")}, {QStringLiteral("numero_vendas1"), QString::number(venda)},
                     {QStringLiteral("pk_vendas2"), QString::number(venda)}});
        fechar(esta);
        const nfegeracao::ResultadoGeracaoNFe r = gerador().Gerar(1, esta);
        EXPECT_EQ(r.gerada, !c.conta) << r.Mensagem().toStdString();
        if (c.conta) {
            EXPECT_TRUE(r.Mensagem().contains(QStringLiteral("Quantidade final do contrato foi atingida"))) << r.Mensagem().toStdString();
            // The exact remainder is checked as well, since a refusal alone would also come from a
            // balance wrongly read as zero.
            EXPECT_TRUE(r.Mensagem().contains(QStringLiteral("quantidade disponível 4,00"))) << r.Mensagem().toStdString();
            EXPECT_EQ(valor(QStringLiteral("SELECT status FROM nota1 WHERE numero = :pN AND loja = 1"), esta).toString(),
                      QStringLiteral("Em Digitação"));
        }
    }
}

// Two stations generating notes of one sale at once: the second's storing waits for the first's
// and then sees it, instead of both reading the balance before either was stored.
TEST_F(Geracao, DuasEstacoesGerandoNotasDeUmaVendaAoMesmoTempo)
{
    // Each note takes 6 of a sale of 10. If both read the balance before either was stored, each
    // would see 10 free and the sale would end up with 12 invoiced. With the second made to wait,
    // it sees 4 and is refused.
    parametro(QStringLiteral("controlar_saldo_venda"), QStringLiteral("true"));
    vendaComSaldo(77050, 10);
    for (int n : {896, 897}) {
        nota(n);
        item(n, {{QStringLiteral("qtd"), QStringLiteral("6")}, {QStringLiteral("numero_vendas1"), QStringLiteral("77050")},
                 {QStringLiteral("pk_vendas2"), QStringLiteral("77050")}});
        fechar(n);
    }
    // Builds a station's generator on the connection it is handed, so the two generations run in
    // separate database sessions and can really block one another. The clock is fixed to give both
    // notes the same moment.
    const auto naEstacao = [this](QSqlDatabase c) {
        nfegeracao::GeradorNFe g(c, *nfe, 1, instalacao());
        g.agora = [] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0)); };
        return g;
    };
    nfegeracao::ResultadoGeracaoNFe primeira, segunda;
    // The helper is given the table saldo_venda and the two pieces of work, and returns a text
    // that is empty when the run went as planned. That text is checked first, because without the
    // intended overlap the results below would say nothing about waiting.
    const QString falha = qvrtest::DuranteTransacao(
        QStringLiteral("saldo_venda"), [&](QSqlDatabase a) { primeira = naEstacao(a).Gerar(1, 896); },
        [&](QSqlDatabase b) { segunda = naEstacao(b).Gerar(1, 897); });
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_TRUE(primeira.gerada) << primeira.Mensagem().toStdString();
    EXPECT_FALSE(segunda.gerada);
    EXPECT_TRUE(segunda.Mensagem().contains(QStringLiteral("quantidade disponível 4,00"))) << segunda.Mensagem().toStdString();
    // The loser of the race is left like any refused note, still in typing, so it can be generated
    // later with a smaller quantity.
    EXPECT_EQ(valor(QStringLiteral("SELECT status FROM nota1 WHERE numero = :pN AND loja = 1"), 897).toString(),
              QStringLiteral("Em Digitação"));
}

TEST_F(Geracao, NotaJaAutorizadaNaoEGeradaDeNovo)
{
    // Both the status text and code 100, the authority's code for an authorised use, are set, as
    // on a note that went through. Generating it again would replace the document that the
    // authority holds.
    nota(360, {{QStringLiteral("status"), QStringLiteral("'Autorizado o uso da NF-e'")}, {QStringLiteral("cstat"), QStringLiteral("100")}});
    item(360);
    fechar(360);
    const nfegeracao::ResultadoGeracaoNFe r = gerador().Gerar(1, 360);
    EXPECT_FALSE(r.gerada);
    // The note was created without a file, so a NULL here shows that the refusal came before
    // anything was stored.
    EXPECT_TRUE(valor(QStringLiteral("SELECT arquivo_gerado FROM nota1 WHERE numero = :pN AND loja = 1"), 360).isNull());
}

TEST_F(Geracao, ARegeracaoGuardaAChave)
{
    nota(370);
    item(370);
    fechar(370);
    // The two generations use two separate generators, so the key cannot have been carried over in
    // memory: the second has to take it from the stored note.
    const nfegeracao::ResultadoGeracaoNFe a = gerador().Gerar(1, 370);
    ASSERT_TRUE(a.gerada) << a.Mensagem().toStdString();
    const nfegeracao::ResultadoGeracaoNFe b = gerador().Gerar(1, 370);
    ASSERT_TRUE(b.gerada) << b.Mensagem().toStdString();
    EXPECT_EQ(b.chave, a.chave);

    // stored in FS-DA: regenerated with the station back in normal mode, it keeps its form and key
    parametro(QStringLiteral("geral_formaemissao"), QStringLiteral("4"));
    // A note issued in contingency carries the justification and the moment the contingency began,
    // so the text has to be on the row before the generation.
    nota(371, {{QStringLiteral("justificacontingencia"), QStringLiteral("'FALHA DE COMUNICACAO COM A SEFAZ'")}});
    item(371);
    fechar(371);
    // The same generator is used for both generations of this note, and its clock and the
    // station's form of emission change in between. Neither change may reach a document already
    // issued in contingency.
    nfegeracao::GeradorNFe g = gerador();
    const nfegeracao::ResultadoGeracaoNFe c = g.Gerar(1, 371);
    ASSERT_TRUE(c.gerada) << c.Mensagem().toStdString();
    parametro(QStringLiteral("geral_formaemissao"), QStringLiteral("0"));
    // Six hours later on the clock: had the moment of contingency been taken again, the document
    // would say 18:00 and not the 12:00 checked below.
    g.agora = [] { return QDateTime(QDate(2026, 1, 15), QTime(18, 0)); };
    const nfegeracao::ResultadoGeracaoNFe d = g.Gerar(1, 371);
    ASSERT_TRUE(d.gerada) << d.Mensagem().toStdString();
    // The form of emission is one of the fields inside the access key, so going back to the normal
    // form would change the key of a document that may already be printed.
    EXPECT_EQ(d.chave, c.chave);
    EXPECT_EQ(d.status, QStringLiteral("FS-DA"));
    EXPECT_EQ(xpath(d.xml, QStringLiteral("string(//*[local-name()='dhCont'])")), QStringLiteral("2026-01-15T12:00:00-03:00"));
}

// Compares the commands run for a note of one item with those for a note of twenty. Equal counts
// mean that the items and what belongs to them are read as sets; a query inside the item loop
// would add at least nineteen.
TEST_F(Geracao, OsComandosDaLeituraNaoCrescemComOsItens)
{
    nota(380);
    item(380);
    fechar(380);
    nota(381);
    for (int i = 0; i < 20; ++i)
        item(381);
    fechar(381);
    // Each note gets a new generator, so both counts include the reading of the parameters; a
    // shared one would save a command on the second note and spoil the comparison. The check
    // against zero keeps two idle counters from passing as equal.
    const int um = gerador().Gerar(1, 380).comandos;
    EXPECT_GT(um, 0);
    EXPECT_EQ(gerador().Gerar(1, 381).comandos, um);
}

// The items come in the document by their key, whatever the order the table keeps them in: here
// written last key first.
TEST_F(Geracao, OsItensSaemNaOrdemDaChave)
{
    nota(385);
    const std::vector<std::pair<const char*, const char*>> itens = {
        {"TERCEIRO", "2000000003"}, {"SEGUNDO", "2000000002"}, {"PRIMEIRO", "2000000001"}};
    // The keys are written explicitly, highest first, so an unordered read that happens to follow
    // the order of insertion would give TERCEIRO first and fail the test.
    for (const auto& [nome, pk] : itens)
        item(385, {{QStringLiteral("nome_produto"), QStringLiteral("'%1'").arg(QLatin1String(nome))},
                   {QStringLiteral("pk"), QLatin1String(pk)}});
    fechar(385);
    const nfegeracao::ResultadoGeracaoNFe r = gerador().Gerar(1, 385, false);
    ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
    QStringList nomes;
    // nItem counts from 1 in the document. Asking for each name by its nItem checks the numbering
    // together with the order.
    for (int i = 1; i <= 3; ++i)
        nomes << xpath(r.xml, QStringLiteral("string(//*[local-name()='det'][@nItem='%1']//*[local-name()='xProd'])").arg(i));
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("PRIMEIRO"), QStringLiteral("SEGUNDO"), QStringLiteral("TERCEIRO")}));
}

// A generator keeps the station's parameters between its notes and reads them again once they
// change: the next note carries the new values, and the unchanged row is not read again.
TEST_F(Geracao, OsParametrosGuardadosSaoLidosDeNovoQuandoMudam)
{
    for (int n : {382, 383, 384}) {
        nota(n);
        item(n);
        fechar(n);
    }
    nfegeracao::GeradorNFe g = gerador();
    // The emitter's name serves as the witness: it comes from the parameters row, so it shows in
    // the document which version of that row was used.
    const QString nome = QStringLiteral("string(//*[local-name()='emit']/*[local-name()='xNome'])");
    const nfegeracao::ResultadoGeracaoNFe a = g.Gerar(1, 382, false);
    ASSERT_TRUE(a.gerada) << a.Mensagem().toStdString();
    const nfegeracao::ResultadoGeracaoNFe b = g.Gerar(1, 383, false);
    ASSERT_TRUE(b.gerada) << b.Mensagem().toStdString();
    EXPECT_EQ(xpath(b.xml, nome), xpath(a.xml, nome));
    EXPECT_EQ(b.comandos, a.comandos - 1);  // the kept row not asked for: its version travels with the note's row
    parametro(QStringLiteral("emitente_razaosocial"), QStringLiteral("'EMPRESA RENOMEADA LTDA'"));
    // The counts run in a circle: the first note costs a.comandos, the second one less, and this
    // third one more than the second, which is the first's cost again.
    const nfegeracao::ResultadoGeracaoNFe c = g.Gerar(1, 384, false);
    ASSERT_TRUE(c.gerada) << c.Mensagem().toStdString();
    EXPECT_EQ(xpath(c.xml, nome), QStringLiteral("EMPRESA RENOMEADA LTDA"));
    EXPECT_EQ(c.comandos, b.comandos + 1);  // the changed row, read again
    // a station whose parameters row is gone stops instead of generating with the kept one
    executar(QStringLiteral("DELETE FROM parametros_nota"));
    // The note asked for was generated a moment ago, so the missing parameters row is the one
    // thing that can stop it now.
    const nfegeracao::ResultadoGeracaoNFe d = g.Gerar(1, 384, false);
    EXPECT_FALSE(d.gerada);
    EXPECT_TRUE(d.Mensagem().contains(QStringLiteral("Parâmetros"))) << d.Mensagem().toStdString();
}

// A note that is not there, asked of a generator that kept the parameters (their version then comes
// with no note's row), is refused as a new generator refuses it, and the kept row serves the next note.
TEST_F(Geracao, UmaNotaQueNaoExisteNaoMudaOsParametrosGuardados)
{
    // Number 1389 is deliberately left out between the two, and is the missing note asked for
    // below.
    for (int n : {1388, 1390}) {
        nota(n);
        item(n);
        fechar(n);
    }
    nfegeracao::GeradorNFe g = gerador();
    const nfegeracao::ResultadoGeracaoNFe a = g.Gerar(1, 1388, false);
    ASSERT_TRUE(a.gerada) << a.Mensagem().toStdString();
    const nfegeracao::ResultadoGeracaoNFe falta = g.Gerar(1, 1389, false);
    EXPECT_FALSE(falta.gerada);
    // Compared with a new generator's answer instead of a fixed text, so the two paths, with and
    // without kept parameters, are held to the same message whatever its wording.
    EXPECT_EQ(falta.Mensagem(), gerador().Gerar(1, 1389, false).Mensagem());
    const nfegeracao::ResultadoGeracaoNFe b = g.Gerar(1, 1390, false);
    ASSERT_TRUE(b.gerada) << b.Mensagem().toStdString();
    // One command fewer than the first note shows that the failed call in between did not throw
    // the kept row away, which would have forced another reading here.
    EXPECT_EQ(b.comandos, a.comandos - 1);
}

// The emission session's services make a generator per note: the kept row goes from one to the next.
TEST_F(Geracao, AsGeracoesDeUmaSessaoGuardamOsParametrosEntreSi)
{
    for (int n : {385, 386, 387}) {
        nota(n);
        item(n);
        fechar(n);
    }
    // Just the connection, the component and the station are given; this context has no journal,
    // no clock and no question to ask, and a regeneration works without them.
    nfegeracao::ContextoServicosGeracaoNFe ctx;
    ctx.db = db;
    ctx.nfe = nfe.get();
    ctx.estacao = 1;
    nfegeracao::ServicosGeracaoNFe servicos(std::move(ctx));
    // All three notes go through one services object, since that is where the parameters must
    // survive from one generator to the next.
    const nfegeracao::ResultadoGeracaoNFe a = servicos.Regerar(1, 385);
    ASSERT_TRUE(a.gerada) << a.Mensagem().toStdString();
    const nfegeracao::ResultadoGeracaoNFe b = servicos.Regerar(1, 386);
    ASSERT_TRUE(b.gerada) << b.Mensagem().toStdString();
    EXPECT_EQ(b.comandos, a.comandos - 1);
    parametro(QStringLiteral("emitente_razaosocial"), QStringLiteral("'OUTRA RAZAO LTDA'"));
    const nfegeracao::ResultadoGeracaoNFe c = servicos.Regerar(1, 387);
    ASSERT_TRUE(c.gerada) << c.Mensagem().toStdString();
    EXPECT_EQ(xpath(c.xml, QStringLiteral("string(//*[local-name()='emit']/*[local-name()='xNome'])")), QStringLiteral("OUTRA RAZAO LTDA"));
    // Keeping the row may not mean trusting it blindly: after the change one more command is
    // spent, and the new name reaches the document.
    EXPECT_EQ(c.comandos, b.comandos + 1);
}

}  // namespace geracaotest

namespace geracaotest {

// The consultation of a stored note through the desk's recordings, at the loopback authority.
class ValidacaoTransmissao : public Geracao {
public:
    // The base goes first, because it prepares the database and the component that the tests use.
    // The journal gets a connection of its own, so its records and locks do not share the
    // transactions run on db.
    void SetUp() override
    {
        Geracao::SetUp();
        diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("geracao_gerencia_diario")), 1,
                                                            QStringLiteral("TESTE"));
    }
    // Each call builds new services over the test's own component and journal, which are passed as
    // plain pointers: the test class keeps ownership, and the services must not outlive it. The
    // fixed clock matches the date of the notes.
    nfegeracao::ServicosGeracaoNFe servicos()
    {
        nfegeracao::ContextoServicosGeracaoNFe c;
        c.db = db;
        c.nfe = nfe.get();
        c.estacao = 1;
        c.diario = diario.get();
        c.sessao = {QStringLiteral("TESTE"), 1, QStringLiteral("TFrmEmitirNFE")};
        c.agora = [] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0)); };
        return nfegeracao::ServicosGeracaoNFe(std::move(c));
    }
    // A generated note of store 1: two units of 801 (its CFOP takes stock).
    nfegeracao::ResultadoGeracaoNFe gerada(int numero)
    {
        nota(numero);
        // The amounts agree with one another: on a base of 200, 36 is 18 %, 3.30 is 1.65 % and
        // 15.20 is 7.6 %. The quantity of 2 is what the stock checks look for, 10.00 becoming
        // 8.00.
        item(numero, {{QStringLiteral("qtd"), QStringLiteral("2")}, {QStringLiteral("valor_total"), QStringLiteral("200")},
                      {QStringLiteral("base_icms"), QStringLiteral("200")}, {QStringLiteral("valor_icms"), QStringLiteral("36")},
                      {QStringLiteral("base_pis"), QStringLiteral("200")}, {QStringLiteral("valor_pis"), QStringLiteral("3.3")},
                      {QStringLiteral("base_cofins"), QStringLiteral("200")}, {QStringLiteral("valor_cofins"), QStringLiteral("15.2")}});
        fechar(numero);
        return gerador().Gerar(1, numero);
    }
    // A generated note of store 1 that the authority authorised meanwhile (sent by another way),
    // beside the other store's note of the same number.
    nfegeracao::ResultadoGeracaoNFe autorizadaNoMeioTempo(int numero)
    {
        const nfegeracao::ResultadoGeracaoNFe r = gerada(numero);
        // A failed generation goes back to the caller as it is, so the test's own assertion can
        // show the message; without a key and a document there is nothing to register at the
        // authority.
        if (!r.gerada)
            return r;
        // The same number in store 2 is bait: a recording that filtered by number alone would
        // change this row too.
        executar(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status) VALUES (%1, 2, '2026-01-15', 'Gerada')").arg(numero));
        // Characters 6 to 19 of the access key are the emitter's CNPJ. The digest comes from the
        // signed document itself, so the authority's record refers to exactly the file that is
        // stored.
        aut->registrarAutorizada(r.chave, r.chave.mid(6, 14), 55, 1, numero,
                                 xpath(r.xml, QStringLiteral("string(//*[local-name()='DigestValue'])")));
        return r;
    }
    QString coluna(int numero, int loja, const char* c)
    {
        // A column name cannot be a bound parameter, so it is put into the text, and the callers
        // pass literals. Number and store are bound. A NULL comes back as an empty string, which
        // means a check for NULL has to use another query.
        return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(%1::text, '') FROM nota1 WHERE numero = :pN AND loja = :pL").arg(QLatin1String(c)),
                                 {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pL"), loja}}, db)
            .toString();
    }
    QString estoque801()
    {
        // The cast to two decimals fixes the text, so the tests can compare with "8.00" whatever
        // scale the column has.
        return funcoes::ValorSQL(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 801"), {}, db).toString();
    }
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
};

TEST_F(ValidacaoTransmissao, AutorizadaNoMeioTempoEGravadaComOEstoqueUmaVez)
{
    const nfegeracao::ResultadoGeracaoNFe r = autorizadaNoMeioTempo(390);
    ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
    nfegeracao::ServicosGeracaoNFe s = servicos();
    // False means that the note may no longer be edited. The consultation finds the authorisation,
    // and the call records it on the row before it answers.
    EXPECT_FALSE(s.ValidaTransmissao(390, 1));
    EXPECT_EQ(coluna(390, 1, "status"), nfedesk::kStatusAutorizada);
    EXPECT_EQ(coluna(390, 1, "cstat"), QStringLiteral("100"));
    EXPECT_EQ(coluna(390, 1, "chave_nfe"), r.chave);
    // Product 801 starts at 10.00 and the note has two units, so one movement leaves 8.00; a
    // second one would show as 6.00.
    EXPECT_EQ(estoque801(), QStringLiteral("8.00"));
    // asked again: nothing moves twice
    s.ValidaTransmissao(390, 1);
    EXPECT_EQ(estoque801(), QStringLiteral("8.00"));
    EXPECT_EQ(coluna(390, 2, "status"), QStringLiteral("Gerada"));
    EXPECT_EQ(coluna(390, 2, "cstat"), QStringLiteral("0"));
}

TEST_F(ValidacaoTransmissao, DenegadaEGravadaSemEstoque)
{
    const nfegeracao::ResultadoGeracaoNFe r = gerada(391);
    ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
    // sent by another way and denied there
    nfe->NotasFiscais().Clear();
    nfe->NotasFiscais().LoadFromString(r.xml);
    // The script tells the loopback authority how to answer the authorisation request, here with a
    // denial under code 301.
    qvrtest::Roteiro denegar;
    denegar.servico = "autorizacao";
    denegar.cStat = 301;
    denegar.xMotivo = QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente");
    aut->roteiro(denegar);
    // Sending a note that is then denied may throw, and this is tolerated because the sending is
    // only preparation: the test is about what the later consultation finds and records.
    try {
        nfe->Enviar(391, false, true);
    } catch (const std::exception&) {
    }
    // The component is emptied, so the consultation cannot lean on the note left loaded by the
    // sending.
    nfe->NotasFiscais().Clear();
    nfegeracao::ServicosGeracaoNFe s = servicos();
    EXPECT_FALSE(s.ValidaTransmissao(391, 1));
    EXPECT_EQ(coluna(391, 1, "cstat"), QStringLiteral("301"));
    EXPECT_EQ(estoque801(), QStringLiteral("10.00"));
}

// Each answer by its status code: 110, 301 and 302 deny (no stock), 150 authorises out of time (stock once).
TEST_F(ValidacaoTransmissao, CadaRespostaPeloSeuCStat)
{
    struct Caso {
        int cStat;
        const char* motivo;
        bool autorizada;
    };
    const Caso casos[] = {
        {110, "Uso Denegado", false},
        {302, "Uso Denegado: Irregularidade fiscal do destinatario", false},
        {150, "Autorizado o uso da NF-e, autorizacao fora de prazo", true},
    };
    int numero = 393;
    for (const Caso& c : casos) {
        // The stock is read again in each round because it carries over from case to case; the
        // check is therefore on the difference and not on a fixed figure.
        const QString antes = estoque801();
        const nfegeracao::ResultadoGeracaoNFe r = gerada(numero);
        ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
        nfe->NotasFiscais().Clear();
        nfe->NotasFiscais().LoadFromString(r.xml);
        qvrtest::Roteiro resposta;
        resposta.servico = "autorizacao";
        resposta.cStat = c.cStat;
        resposta.xMotivo = QString::fromLatin1(c.motivo);
        aut->roteiro(resposta);
        try {
            nfe->Enviar(numero, false, true);
        } catch (const std::exception&) {
        }
        nfe->NotasFiscais().Clear();
        nfegeracao::ServicosGeracaoNFe s = servicos();
        EXPECT_FALSE(s.ValidaTransmissao(numero, 1)) << c.cStat;
        EXPECT_EQ(coluna(numero, 1, "cstat"), QString::number(c.cStat));
        EXPECT_EQ(coluna(numero, 1, "chave_nfe"), r.chave) << c.cStat;
        const QString situacao = coluna(numero, 1, "status");
        // The situation is worked out from the recorded status together with the code, so the test
        // does not depend on the exact text stored for each answer.
        EXPECT_EQ(nfedesk::LerSituacao(situacao, c.cStat, QString(), QString()),
                  c.autorizada ? nfedesk::Situacao::Autorizada : nfedesk::Situacao::Denegada)
            << c.cStat;
        // the stock once, and only for the authorisation; asked again nothing moves
        s.ValidaTransmissao(numero, 1);
        // The difference is taken after a second consultation, so it covers both: 2 for the
        // authorised note even when asked twice, 0 for the denied ones. Whole numbers of this size
        // are exact as doubles, so the direct comparison holds.
        const double tirado = antes.toDouble() - estoque801().toDouble();
        EXPECT_EQ(tirado, c.autorizada ? 2.0 : 0.0) << c.cStat;
        // neither is generated over again
        EXPECT_FALSE(gerador().Gerar(1, numero).gerada) << c.cStat;
        // Each case needs a number of its own, because the note just used is settled and refuses
        // another generation.
        ++numero;
    }
}

// The desk's regeneration through the generation's hook.
class RegeracaoPelosServicos : public nfedesk::RegeracaoNFe {
public:
    // Keeps a reference and not a copy, so the services have to be declared before this object and
    // outlive it, as the test does.
    explicit RegeracaoPelosServicos(nfegeracao::ServicosGeracaoNFe& s) : m_s(s) {}
    bool Disponivel() const override { return true; }
    // The desk's side of the hook reads an empty text as success and any other as the reason for
    // the failure, so the generator's result is reduced to that.
    QString Regerar(int loja, int numero) override
    {
        // Counted before the attempt, so failed regenerations are included: the test expects 1
        // after the refusal and 2 after the success.
        ++vezes;
        const nfegeracao::ResultadoGeracaoNFe r = m_s.Regerar(loja, numero);
        return r.gerada ? QString() : r.Mensagem();
    }
    int vezes = 0;

private:
    nfegeracao::ServicosGeracaoNFe& m_s;
};

// "Transmitir" on the desk offers the generation again: a failed one sends nothing and keeps the
// stored file; one that succeeds sends the new document, once.
TEST_F(ValidacaoTransmissao, ODeskGeraDeNovoAntesDeTransmitirEUmaFalhaNaoEnviaNada)
{
    const nfegeracao::ResultadoGeracaoNFe r = gerada(396);
    ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
    nfegeracao::ServicosGeracaoNFe s = servicos();
    RegeracaoPelosServicos regeracao(s);
    nfedesk::TransmissaoNFe gerencia(db, *diario, *nfe, nfedesk::LojaNFe{1}, {QStringLiteral("TESTE"), 1, QStringLiteral("TFrmGerenciarNFE")});
    platform::ScriptedMessageBox caixas;
    nfedesk::ParametrosGerenciaNFe parametros;
    parametros.cnpj = r.chave.mid(6, 14);
    nfedesk::TFrmGerenciarNFE janela(gerencia, nfedesk::ListaNFe(db, nfedesk::LojaNFe{1}), parametros);
    janela.SetRegeracao(&regeracao);
    // The period covers the notes' date of 15 January 2026; the note must be in the list for it to
    // be located and its button enabled.
    janela.SetPeriodo(QDate(2026, 1, 1), QDate(2026, 1, 31));
    janela.Localizar(396);
    ASSERT_TRUE(janela.Botao(nfedesk::bTransmitir)->isEnabled());

    // the note changed into one the generation stops (an NCM outside the table): nothing sent
    executar(QStringLiteral("UPDATE nota2 SET ncm = '84713012' WHERE numero = 396 AND loja = 1"));
    // The authority's list of requests is emptied, so the counts below start here: 0 after the
    // refused attempt, and 1 after the one that goes through.
    aut->limparPedidos();
    // The answer is queued before the click, because the click runs the whole operation, message
    // boxes included, before it returns.
    caixas.answer(true);
    janela.Botao(nfedesk::bTransmitir)->click();
    EXPECT_EQ(regeracao.vezes, 1);
    ASSERT_GE(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A nota não foi gerada novamente e não foi transmitida")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
    EXPECT_EQ(coluna(396, 1, "status"), QStringLiteral("Gerada"));
    // Compared with the first document in full: the failed attempt may not leave the stored file
    // changed, cleared or half replaced.
    EXPECT_EQ(coluna(396, 1, "arquivo_gerado"), QString::fromUtf8(r.xml));

    // mended and told apart by its additional text: the new document is the one sent, once
    executar(QStringLiteral("UPDATE nota2 SET ncm = '73181500' WHERE numero = 396 AND loja = 1"));
    executar(QStringLiteral("UPDATE nota1 SET inf_adicionais = 'GERADA DE NOVO' WHERE numero = 396 AND loja = 1"));
    caixas.answer(true);
    // The note is selected again before the second click, since the button acts on the note chosen
    // in the window.
    janela.Localizar(396);
    janela.Botao(nfedesk::bTransmitir)->click();
    EXPECT_EQ(regeracao.vezes, 2);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 1);
    EXPECT_EQ(coluna(396, 1, "status"), nfedesk::kStatusAutorizada);
    // The content changed and the document was generated anew, yet the note keeps the key it got
    // the first time.
    EXPECT_EQ(coluna(396, 1, "chave_nfe"), r.chave);
    EXPECT_TRUE(coluna(396, 1, "arquivo_transmitido").contains(QStringLiteral("GERADA DE NOVO")));
}

// A note another desk is sending (its journal's lock held, its row not open yet) is not generated
// again under it: the rows and the file it sends stay; once the desk is done, the generation runs.
TEST_F(ValidacaoTransmissao, ANotaQueUmaGerenciaTransmiteNaoEGeradaDeNovo)
{
    const nfegeracao::ResultadoGeracaoNFe r = gerada(397);
    ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
    nfegeracao::ServicosGeracaoNFe s = servicos();
    // Takes the lock on the note alone and opens no operation, which stands for the moment when
    // another desk has begun and its journal has no row yet.
    ASSERT_TRUE(diario->Travar(1, 397));
    // The additional text is changed while the lock is held, so a regeneration that slipped
    // through would show in the stored file. The same text proves further down that the later one
    // did run.
    executar(QStringLiteral("UPDATE nota1 SET inf_adicionais = 'GERADA DE NOVO' WHERE numero = 397 AND loja = 1"));
    const nfegeracao::ResultadoGeracaoNFe recusada = s.Regerar(1, 397);
    EXPECT_FALSE(recusada.gerada);
    EXPECT_EQ(recusada.Mensagem(), nfedesk::MensagemNotaEmEnvio(397));
    EXPECT_EQ(coluna(397, 1, "arquivo_gerado"), QString::fromUtf8(r.xml));
    EXPECT_EQ(coluna(397, 1, "status"), QStringLiteral("Gerada"));
    // The release is all that changes between the refusal and the success, so the lock alone
    // accounts for the first answer.
    diario->Liberar(1, 397);
    const nfegeracao::ResultadoGeracaoNFe depois = s.Regerar(1, 397);
    EXPECT_TRUE(depois.gerada) << depois.Mensagem().toStdString();
    EXPECT_TRUE(coluna(397, 1, "arquivo_gerado").contains(QStringLiteral("GERADA DE NOVO")));
}

// The desk's worker of the test: its own connections, journal and component.
struct GerenciaDoTrabalhadorGeracao {
    std::unique_ptr<RIDOzNFe> nfe;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<nfedesk::TransmissaoNFe> gerencia;
    // The order matters: the desk uses the journal and the component, so it goes first, then the
    // journal, and the connections last. Qt complains when a connection is removed while objects
    // still hold it. The component, a plain member, is destroyed after this body.
    ~GerenciaDoTrabalhadorGeracao()
    {
        gerencia.reset();
        diario.reset();
        for (const char* nome : {"geracao_trabalhador", "geracao_trabalhador_diario"}) {
            // The second argument keeps Qt from opening the connection just to close it. The
            // temporary handle is gone at the end of this statement, before the connection is
            // removed by name.
            QSqlDatabase::database(QLatin1String(nome), false).close();
            QSqlDatabase::removeDatabase(QLatin1String(nome));
        }
    }
};

// With a desk open, the form's consultation runs on the desk's worker (another thread, the
// worker's component) and its answer is recorded there once, for the form's store.
TEST_F(ValidacaoTransmissao, AConsultaDoFormularioCorreNoTrabalhadorDaGerencia)
{
    const nfegeracao::ResultadoGeracaoNFe r = autorizadaNoMeioTempo(397);
    ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
    // Filled in by the factory below, and read after the consultation has returned, by which time
    // the worker must have built its desk.
    QThread* threadDaGerencia = nullptr;
    // The factory is run by the worker, and everything is created inside it because a Qt database
    // connection may be used only from the thread that created it.
    nfedesk::TrabalhadorNFe t([this, &threadDaGerencia] {
        threadDaGerencia = QThread::currentThread();
        auto h = std::make_shared<GerenciaDoTrabalhadorGeracao>();
        h->nfe = std::make_unique<RIDOzNFe>();
        configurar(*h->nfe, moNFe);
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("geracao_trabalhador_diario")), 1,
                                                               QStringLiteral("TESTE"));
        // the desk of store 2: the form's store is the one consulted
        h->gerencia = std::make_unique<nfedesk::TransmissaoNFe>(qvrtest::openConnection(QStringLiteral("geracao_trabalhador")), *h->diario,
                                                            *h->nfe, nfedesk::LojaNFe{2},
                                                            UFuncoesProdutos::Sessao{QStringLiteral("TESTE"), 1, QStringLiteral("NFe")});
        // This shared pointer points at the desk but owns the whole holder, so the component, the
        // journal and the connections live exactly as long as somebody holds the desk.
        return std::shared_ptr<nfedesk::TransmissaoNFe>(h, h->gerencia.get());
    });
    // Neither a component nor a journal is given here, just the way to the worker, so the
    // consultation has no means of its own on the form's side and must go through the desk.
    nfegeracao::ContextoServicosGeracaoNFe c;
    c.db = db;
    c.estacao = 1;
    c.trabalhador = [&t] { return &t; };
    nfegeracao::ServicosGeracaoNFe s(std::move(c));
    EXPECT_FALSE(s.ValidaTransmissao(397, 1));
    EXPECT_NE(threadDaGerencia, nullptr);
    // Both checks are needed: the first shows that the worker built its desk, the second that it
    // did so away from the form's thread.
    EXPECT_NE(threadDaGerencia, QThread::currentThread());
    EXPECT_EQ(coluna(397, 1, "status"), nfedesk::kStatusAutorizada);
    EXPECT_EQ(estoque801(), QStringLiteral("8.00"));
    // The worker's desk belongs to store 2 and a note of that number exists there, so an answer
    // recorded for the desk's own store would show up in this row.
    EXPECT_EQ(coluna(397, 2, "status"), QStringLiteral("Gerada"));
    // asked again on the worker: nothing moves twice
    EXPECT_FALSE(s.ConsultaNFE(397, 1).has_value());
    EXPECT_EQ(estoque801(), QStringLiteral("8.00"));
}

// The command file names a generated NF-e: the desk opens the entry form, which imports and
// generates it; "Sim" to the transmission closes the form and the desk sends it, once.
TEST_F(ValidacaoTransmissao, OArquivoDoMonitorVaiNumEnvioDepoisDoSim)
{
    const nfegeracao::ResultadoGeracaoNFe r = gerada(398);
    ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
    // The note's rows are deleted and only its XML is kept, so what the form imports has to create
    // the note again. The header row in nota1 goes after the rows that belong to it.
    for (const char* t : {"nota_volumes", "nota3", "nota2", "nota1"})
        executar(QStringLiteral("DELETE FROM %1 WHERE numero = 398").arg(QLatin1String(t)));
    QTemporaryDir dados;
    ASSERT_TRUE(QDir(dados.path()).mkpath(QStringLiteral("comandos")));
    QFile::setPermissions(dados.filePath(QStringLiteral("comandos")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString xml = dados.filePath(QStringLiteral("nota398.xml"));
    {
        // The block ends before the folder is checked, so both files are flushed and closed when
        // they are read. The command file holds a single line with the path of the XML.
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.xml);
        QFile c(dados.filePath(QStringLiteral("comandos/transmitir.txt")));
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(xml.toUtf8() + "\n");
    }

    QStringList perguntas;
    nfegeracao::ContextoServicosGeracaoNFe cs;
    cs.db = db;
    cs.nfe = nfe.get();
    cs.estacao = 1;
    cs.instalacao = instalacao();
    cs.agora = [] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0)); };
    // Stands for the user: it notes each question and answers yes. The list is compared as a whole
    // later, so a question asked twice would fail the test.
    cs.perguntar = [&perguntas](const QString& titulo, const QString& texto) {
        perguntas << titulo + QLatin1Char('\n') + texto;
        return true;
    };
    nfegeracao::ServicosGeracaoNFe servicos(std::move(cs));
    // The form is given a way to make a note and not a note itself, so each opening starts with a
    // new one tied to the real generation services.
    nfeemissao::FormularioEmissaoNFe formulario(
        [this, &servicos] { return std::make_unique<nfeemissao::NotaNFe>(db, contextoEmissao(&servicos)); },
        [](QWidget* w) { w->show(); }, nullptr);
    // The form is registered as the program's current one through a plain pointer to this local
    // object, which is why the test ends by registering null.
    nfedesk::RegistrarFormularioNFe(&formulario);
    nfeimportacao::ContextoImportacoesNFe ci;
    ci.cnpjEmitente = [cnpj = r.chave.mid(6, 14)] { return cnpj; };
    nfeemissao::RegistrarImportacoesFormNFe(nfeimportacao::ImportacoesNFe(ci));

    nfedesk::TransmissaoNFe gerencia(db, *diario, *nfe, nfedesk::LojaNFe{1}, {QStringLiteral("TESTE"), 1, QStringLiteral("TFrmGerenciarNFE")});
    platform::ScriptedMessageBox caixas;
    nfedesk::ParametrosGerenciaNFe parametros;
    parametros.cnpj = r.chave.mid(6, 14);
    {
        nfedesk::TFrmGerenciarNFE janela(gerencia, nfedesk::ListaNFe(db, nfedesk::LojaNFe{1}), parametros);
        janela.SetPeriodo(QDate(2026, 1, 1), QDate(2026, 1, 31));
        aut->limparPedidos();
        // what the program does with a command found
        const nfedesk::ComandoNFe c = nfedesk::MonitorComandos(dados.path(), [](const QString&) {}).Verificar();
        // The path found must be the one written above; if the command was refused, the reason is
        // shown in its place.
        ASSERT_EQ(c.arquivo, xml) << c.recusa.toStdString();
        nfedesk::FormularioNFeAtual().AbrirVazio();
        EXPECT_TRUE(nfedesk::FormularioNFeAtual().ImportarXmlTxt(c.arquivo));
        // Lets queued events run before the checks, so that what the closing of the form has left
        // pending is done.
        QApplication::processEvents();
        EXPECT_EQ(perguntas, QStringList{QStringLiteral("Nota Fiscal Gerada Com Sucesso\nDeseja Transmitir esta NFe Agora?")});
        EXPECT_EQ(formulario.Aberto(), nullptr);
        EXPECT_EQ(aut->pedidosDe("autorizacao"), 1);
        EXPECT_EQ(coluna(398, 1, "status"), nfedesk::kStatusAutorizada);
        // The imported note keeps the key it had in its XML, though its rows were deleted and the
        // note was generated again.
        EXPECT_EQ(coluna(398, 1, "chave_nfe"), r.chave);
        ASSERT_GE(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
        // The command is used up: a file left in the folder would be found again at the next
        // check.
        EXPECT_FALSE(QFile::exists(dados.filePath(QStringLiteral("comandos/transmitir.txt"))));
    }
    // Objects marked for later deletion are not removed by plain event processing at this level,
    // so their deletion is delivered here, while the services and the connection they may use
    // still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    nfedesk::RegistrarFormularioNFe(nullptr);
}

TEST_F(ValidacaoTransmissao, NotaQueASefazNaoConheceSegueEditavel)
{
    const nfegeracao::ResultadoGeracaoNFe r = gerada(392);
    ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
    // The note was generated but never sent, so the authority does not know it. True lets the
    // editing go on, and the consultation must leave the status alone.
    EXPECT_TRUE(servicos().ValidaTransmissao(392, 1));
    EXPECT_EQ(coluna(392, 1, "status"), QStringLiteral("Gerada"));
}

}  // namespace geracaotest

namespace geracaotest {

// The entry form's save over the real services: the document stored once, by the generation's
// own transaction, and the question asked after it.
TEST_F(ValidacaoTransmissao, OSalvarDoFormularioGeraGravaEPerguntaDepois)
{
    QStringList perguntas;
    nfegeracao::ContextoServicosGeracaoNFe cs;
    cs.db = db;
    cs.nfe = nfe.get();
    cs.estacao = 1;
    cs.perguntar = [&perguntas](const QString& titulo, const QString& texto) {
        perguntas << titulo + QLatin1Char('\n') + texto;
        return true;
    };
    nfegeracao::ServicosGeracaoNFe s(std::move(cs));
    nfeemissao::ContextoEmissaoNFe c = contextoEmissao(&s);
    auto n = std::make_unique<nfeemissao::NotaNFe>(db, std::move(c));
    ASSERT_TRUE(n->Nova().Ok());
    ASSERT_TRUE(n->DefinirCliente(QStringLiteral("9101")).Ok());
    n->Definir(QStringLiteral("natureza"), QStringLiteral("VENDA DE MERCADORIA"));
    // The item is written straight into the table and not through the note object, so the totals
    // have to be worked out again before the payment is set and the note saved.
    item(n->Numero());
    n->AtualizaValores();
    n->DefinirPagamento(QStringLiteral("dinheiro"), Currency::fromInt(100));
    const nfeemissao::RespostaNFe r = n->Salvar();
    ASSERT_TRUE(r.Ok()) << r.texto.toStdString();
    EXPECT_EQ(coluna(n->Numero(), 1, "status"), QStringLiteral("Gerada"));
    const QByteArray xml = coluna(n->Numero(), 1, "arquivo_gerado").toUtf8();
    // The stored text itself is checked, for its signature and against the schema, which also
    // shows that it went into the column and came back without any change that would break the
    // signature.
    EXPECT_EQ(comptest::errosAssinatura(xml), QString());
    EXPECT_EQ(comptest::errosEsquema(xml, QStringLiteral("nfe_v4.00.xsd")), QString());
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Nota Fiscal Gerada Com Sucesso\nDeseja Transmitir esta NFe Agora?")});
    // Saving does not send anything. The yes is kept by the note, and closing it hands over a
    // request that the desk is to carry out.
    const auto pedido = n->Encerrar();
    ASSERT_TRUE(pedido);
    EXPECT_EQ(pedido->acao, nfedesk::PedidoGerenciaNFe::Acao::Transmitir);
}

}  // namespace geracaotest

namespace geracaotest {

TEST_F(Geracao, AsConferenciasAntesDeGerar)
{
    EXPECT_EQ(nfegeracao::ValidaParametrosNFe(nfegeracao::LerParametrosGeracao(db, 1, 1)), QStringLiteral("ok"));
    // Two parameters are spoilt at once, and the certificate number is a lone blank, which counts
    // as none selected. Only the certificate is reported, since this check stops at the first
    // failure.
    parametro(QStringLiteral("certificado_numserie"), QStringLiteral("' '"));
    parametro(QStringLiteral("emitente_cep"), QStringLiteral("NULL"));
    // the first failure only
    EXPECT_EQ(nfegeracao::ValidaParametrosNFe(nfegeracao::LerParametrosGeracao(db, 1, 1)),
              QStringLiteral("Nenhum Certificado Selecionado, Verifique os Parametros Gerais do Sistema"));

    // every failing row at once
    nota(400);
    // Three items, two of them wrong: 801 has no CFOP, while 802 lacks its NCM and has an ICMS
    // code not accepted here. The answer has one line for each fault, so 802 appears twice and the
    // sound third item not at all.
    item(400, {{QStringLiteral("cfop"), QStringLiteral("NULL")}});
    item(400, {{QStringLiteral("codigo_produto"), QStringLiteral("802")}, {QStringLiteral("ncm"), QStringLiteral("''")},
               {QStringLiteral("cst_icms"), QStringLiteral("'02'")}});
    item(400);
    EXPECT_EQ(nfegeracao::ValidaProdutosNFe(nfegeracao::LerDadosGeracao(db, 1, 1, 400)),
              QStringLiteral(" Produto:801 CFOP não informado\r\n Produto:802 Código NCM não informado\r\n"
                             " Produto:802 CST do ICMS 02 não pode ser enviado nesta NF-e\r\n"));

    // Unlike the product check, which is compared with its list of faults, a customer with nothing
    // missing gives the word ok, so callers must compare with that and not look for an empty text.
    EXPECT_EQ(nfegeracao::ValidaClientesNFe(nfegeracao::LerClienteGeracao(db, 1, 400)), QStringLiteral("ok"));
    nota(401, {{QStringLiteral("codigo_cliente"), QStringLiteral("9103")}});
    EXPECT_EQ(nfegeracao::ValidaClientesNFe(nfegeracao::LerClienteGeracao(db, 1, 401)), QStringLiteral("Cliente: CPF ou CNPJ não informado\r\n"));
    executar(QStringLiteral("UPDATE clientes SET cpf = '', cep = NULL WHERE codigo = 9103"));
    EXPECT_EQ(nfegeracao::ValidaClientesNFe(nfegeracao::LerClienteGeracao(db, 1, 401)), QStringLiteral("Cliente: CEP não informado\r\n"));
}

}  // namespace geracaotest

namespace geracaotest {

// A note is dated in the emitter state's zone whatever the machine's zone: a new note keeps the store's
// wall clock (2027-01-01 02:10:05 UTC is 31/12/2026 23:10:05 in SP) and its document says so, the
// access key's month with it; under TZ=UTC and under a zone far from Brazil alike.
TEST_F(Geracao, NotaDatadaNoFusoDoEstadoEmQualquerFusoDaMaquina)
{
    // Puts the process's time zone back on every way out, including an assertion that leaves the
    // test early; otherwise later tests would run in Tokyo's zone. Whether the variable existed is
    // kept apart from its value, because unset and empty are different states.
    struct Restaura {
        QByteArray tz = qgetenv("TZ");
        bool tinha = qEnvironmentVariableIsSet("TZ");
        ~Restaura()
        {
            if (tinha) qputenv("TZ", tz); else qunsetenv("TZ");
            // The C library keeps the zone it has already read, so changing the variable is not
            // enough and it must be told to read it again.
            tzset();
        }
    } restaura;
    // The component is told to take the zone from the system, the setting under which the
    // machine's own zone could get into the document.
    nfe->Configuracoes().WebServices().TimeZoneConf().SetModoDeteccao(tzSistema);
    const QDateTime momento(QDate(2027, 1, 1), QTime(2, 10, 5), Qt::UTC);
    int numero = 451;  // below the new notes' numbers (the highest + 1)
    for (const char* zona : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(zona);
        qputenv("TZ", zona);
        tzset();
        nfeemissao::ContextoEmissaoNFe c = contextoEmissao(nullptr);
        c.parametros.uf = QStringLiteral("SP");
        // Gives the moment as the machine would show it: 02:10:05 under UTC and 11:10:05 in Tokyo,
        // both on 1 January 2027. Taken as they stand, both would put the note in the wrong day,
        // month and year.
        c.agora = [momento] { return momento.toLocalTime(); };
        int criada = 0;
        {
            nfeemissao::NotaNFe nova(db, std::move(c));
            const nfeemissao::RespostaNFe n = nova.Nova();
            ASSERT_TRUE(n.Ok()) << n.texto.toStdString();
            criada = nova.Numero();
        }
        // The first 19 characters are the date and the time to the second, so a fraction stored
        // after them does not matter.
        EXPECT_EQ(valor(QStringLiteral("SELECT to_char(emissao, 'YYYY-MM-DD') || ' ' || hora_emissao FROM nota1 "
                                       "WHERE loja = 1 AND numero = :pN"), criada)
                      .toString().left(19),
                  QStringLiteral("2026-12-31 23:10:05"));

        --numero;
        // The row holds wall-clock values without a zone, so the generation has to add the offset
        // of the emitter's state. Under Tokyo's zone the machine's own offset would be +09:00.
        nota(numero, {{QStringLiteral("emissao"), QStringLiteral("'2026-12-31'")}, {QStringLiteral("hora_emissao"), QStringLiteral("'23:10:05'")},
                      {QStringLiteral("data_saida"), QStringLiteral("'2026-12-31'")}, {QStringLiteral("hora_saida"), QStringLiteral("'23:30:00'")}});
        item(numero);
        fechar(numero);
        const nfegeracao::ResultadoGeracaoNFe r = gerador().Gerar(1, numero);
        ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
        EXPECT_EQ(xpath(r.xml, QStringLiteral("string(//*[local-name()='dhEmi'])")), QStringLiteral("2026-12-31T23:10:05-03:00"));
        EXPECT_EQ(xpath(r.xml, QStringLiteral("string(//*[local-name()='dhSaiEnt'])")), QStringLiteral("2026-12-31T23:30:00-03:00"));
        // After the two digits of the state come the year and month of issue, so December 2026
        // reads 2612; a date taken from the machine's clock would give 2701.
        EXPECT_EQ(r.chave.mid(2, 4), QStringLiteral("2612"));
    }
}

}  // namespace geracaotest
