// The account at the counter as a model: totals with the interest paid first, the running debt, the
// marks and the spread of an amount down the list.
#include "cash/recebimento/conta.h"
#include "platform/interlocutor.h"
#include "sales/receipts/recebe_conta.h"
#include "support/imprime_qstring.h"
#include "support/valores.h"

#include <gtest/gtest.h>

using namespace RecebimentoConta;

namespace {

// The interest is derived, so 20,00 against 21,00 carries 1,00 and two equal amounts make a title
// without interest; the mark keeps its default.
Titulo tituloConta(const char* valor, const char* atual)
{
    Titulo t;
    t.figuras.valor = C(valor);
    t.atual.valor = C(atual);
    t.atual.juros = C(atual) - C(valor);
    return t;
}

std::vector<QChar> marcas(const std::vector<Titulo>& ts)
{
    std::vector<QChar> r;
    for (const auto& t : ts) r.push_back(t.marca);
    return r;
}

}  // namespace

TEST(ContaRecebimento, DebitoAcumuladoETotais)
{
    std::vector<Titulo> ts{tituloConta("10,00", "10,00"), tituloConta("20,00", "21,00"), tituloConta("30,00", "33,00")};
    TotalizaDebitoAcumulado(ts);
    // The plain running debt adds the original values, 10,00 + 20,00 + 30,00; the one with
    // interest adds the current ones, 10,00 + 21,00 = 31,00 and then + 33,00 = 64,00.
    EXPECT_EQ(ts[2].debitoAcumulado, C("60,00"));
    EXPECT_EQ(ts[1].debitoAcumuladoJuros, C("31,00"));
    EXPECT_EQ(ts[2].debitoAcumuladoJuros, C("64,00"));
    BaixarTotal(ts[1]);
    ASSERT_TRUE(BaixarParcial(ts, 2, C("2,00"), QDate(2026, 5, 1)).ok());
    const Totais t = TotalizaContas(ts);
    // The full title counts at its current 21,00 and the partial at 2,00; what is left to receive
    // is 64,00 - 23,00 = 41,00.
    EXPECT_EQ(t.recebido, C("23,00"));
    EXPECT_EQ(t.aReceber, C("41,00"));
    // 1,00 inside the full one, and the partial of 2,00 of which 2,00 pays interest first.
    EXPECT_EQ(t.valorJuros, C("3,00"));
    EXPECT_EQ(ts[2].novoVencimento, QDate(2026, 5, 1));
}

TEST(ContaRecebimento, MarcasEEstorno)
{
    std::vector<Titulo> ts{tituloConta("10,00", "10,00")};
    AlternarBaixa(ts[0]);
    EXPECT_EQ(ts[0].marca, u'T');
    AlternarBaixa(ts[0]);
    EXPECT_EQ(ts[0].marca, u' ');
    // 4,00 is below the 10,00 owed, so it stays a partial with its date; the reversal has to clear
    // mark, amount and date together.
    ASSERT_TRUE(BaixarParcial(ts, 0, C("4,00"), QDate(2026, 5, 1)).ok());
    EstornarBaixa(ts[0]);
    EXPECT_EQ(ts[0].marca, u' ');
    EXPECT_EQ(ts[0].parcial, Currency());
    EXPECT_FALSE(ts[0].novoVencimento);
    EXPECT_EQ(BaixarParcial(ts, 0, Currency(), std::nullopt).alerta, QStringLiteral("Valor Parcial inválido !"));
}

TEST(ContaRecebimento, BaixarValorEspalhaDoPrimeiroEmDiante)
{
    // An empty alerta means the amount is accepted. parcialSegundo is checked on the second title,
    // the only one left partly paid in these cases.
    struct Caso {
        const char* valor;
        std::vector<QChar> marcas;
        const char* parcialSegundo;
        const char* alerta;
    };
    // 150,00 pays the first 100,00 and leaves 50,00 of the 80,00. 180,00 ends exactly on the
    // second title, so the third stays blank and gets no partial of zero. 230,00 is the whole
    // debt; one cent more is refused with no title marked.
    const Caso casos[] = {
        {"150,00", {u'T', u'P', u' '}, "50,00", ""},
        {"180,00", {u'T', u'T', u' '}, "0", ""},
        {"230,00", {u'T', u'T', u'T'}, "0", ""},
        {"230,01", {u' ', u' ', u' '}, "0", "Valor Baixar inválido !"},
        {"0", {u' ', u' ', u' '}, "0", "Valor Baixar inválido !"},
    };
    for (const auto& c : casos) {
        // Built afresh for each case, because BaixarValor marks the titles in place.
        std::vector<Titulo> ts{tituloConta("100,00", "100,00"), tituloConta("80,00", "80,00"),
                               tituloConta("50,00", "50,00")};
        const Resultado r = BaixarValor(ts, C(c.valor));
        EXPECT_EQ(r.alerta, QString::fromUtf8(c.alerta)) << c.valor;
        EXPECT_EQ(marcas(ts), c.marcas) << c.valor;
        EXPECT_EQ(ts[1].parcial, C(c.parcialSegundo)) << c.valor;
    }
    std::vector<Titulo> ts{tituloConta("100,00", "100,00")};
    // A missing amount has its own message, apart from the one for zero.
    EXPECT_EQ(BaixarValor(ts, std::nullopt).alerta, QStringLiteral("Valor Baixar não informado !"));
}

TEST(ContaRecebimento, ParcialNoValorAtualEspalhaOValorDigitado)
{
    std::vector<Titulo> ts{tituloConta("100,00", "103,00"), tituloConta("80,00", "80,00")};
    ts[0].marca = u' ';
    // The limit is the current 103,00, not the original 100,00: 110,00 settles the first title and
    // the remaining 7,00 goes to the second as a partial.
    const Resultado r = BaixarParcial(ts, 0, C("110,00"), std::nullopt);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.espalhou);
    EXPECT_EQ(marcas(ts), (std::vector<QChar>{u'T', u'P'}));
    EXPECT_EQ(ts[1].parcial, C("7,00"));
}

TEST(ContaRecebimento, DocumentoDoTitularDoCheque)
{
    const QString cpf = QStringLiteral("CPF do Titular inválido, Verifique!"), cnpj = QStringLiteral("CNPJ do Titular inválido, Verifique!");
    // An empty message means accepted. Punctuation and outer spaces do not matter, a wrong last
    // check digit does; text of neither length, such as ABC, gets the CPF message.
    const std::vector<std::pair<const char*, QString>> casos{
        {"111.444.777-35", {}}, {" 11144477735 ", {}}, {"111.444.777-36", cpf}, {"ABC", cpf}, {"111.444.777-3X", cpf},
        {"11.222.333/0001-81", {}}, {"11222333000181", {}}, {"11.222.333/0001-82", cnpj}};
    for (const auto& [texto, mensagem] : casos)
        EXPECT_EQ(RecebimentoConta::ConferirDocumentoTitular(QString::fromLatin1(texto)), mensagem) << texto;
}

// The cheques of a receipt refuse through the interlocutor handed (a script here, no box at all):
// each refusal said with its kind and field, and nothing taken; what is accepted is kept.
TEST(ContaRecebimento, ChequesRecusamPeloInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    platform::InterlocutorRoteiro quem;
    // A default-constructed QSqlDatabase is no valid connection, so these checks run without a
    // database.
    ChequesRecebimento cheques(QSqlDatabase(), 0);
    cheques.usarInterlocutor(quem);
    const QDate dia(2026, 3, 10);
    struct Caso {
        ChequeDeclarado cheque;
        bool aceito;
        CampoDeclarado campo;
        const char* alerta;
    };
    // The cases share one ChequesRecebimento, so their order matters: the first three must leave
    // nothing behind for the fourth to be accepted, and the fifth is refused only because the
    // fourth is held.
    const Caso casos[] = {
        {{QStringLiteral(" "), {}, {}, {}, {}, {}, C("10"), dia}, false, CampoDeclarado::Titular, "Nome Do Titular não Foi informado !"},
        {{QStringLiteral("ana"), {}, {}, {}, {}, {}, C("0"), dia}, false, CampoDeclarado::Valor, "Valor inválido !"},
        {{QStringLiteral("ana"), {}, {}, {}, {}, {}, C("10"), {}}, false, CampoDeclarado::DataPre, "Data Pré não Foi informada !"},
        {{QStringLiteral("ana"), {}, {}, {}, {}, {}, C("10"), dia}, true, CampoDeclarado::Nenhum, ""},
        {{QStringLiteral("bia"), {}, {}, {}, {}, {}, C("20"), dia}, false, CampoDeclarado::Titular, "Apenas 1 cheque pode ser incluido !"},
    };
    for (const Caso& c : casos) {
        quem.limpar();
        CampoDeclarado campo = CampoDeclarado::Nenhum;
        EXPECT_EQ(cheques.IncluirDeclarado(c.cheque, &campo), c.aceito) << c.alerta;
        EXPECT_EQ(campo, c.campo) << c.alerta;
        EXPECT_EQ(quem.textos(Tipo::Alerta), *c.alerta ? std::vector<QString>{QString::fromUtf8(c.alerta)} : std::vector<QString>{});
        // Counts lines of every kind, so a refusal that also spoke a notice would fail here.
        EXPECT_EQ(quem.falas().size(), *c.alerta ? 1u : 0u);
    }
    ASSERT_EQ(cheques.Declarados().size(), 1u);
    // The name given as "ana" is kept in capitals.
    EXPECT_EQ(cheques.Declarados()[0].titular, QStringLiteral("ANA"));
    // the instalments: one cheque has no rest to spread (a notice); a holder without a name (a warning)
    quem.limpar();
    cheques.GerarParcelas(C("100"), 1, dia);
    EXPECT_FALSE(cheques.EditarValor(0, C("40")));
    // Starts at Nenhum, so the Titular expected below can only come from the call.
    PagamentoVenda::CampoCheque campo = PagamentoVenda::CampoCheque::Nenhum;
    EXPECT_FALSE(cheques.ConfirmarCheque(0, PagamentoVenda::ChequePagamento{}, &campo));
    EXPECT_EQ(campo, PagamentoVenda::CampoCheque::Titular);
    // The script was not cleared between the two calls, so both refusals are there in the order
    // they were made.
    ASSERT_EQ(quem.falas().size(), 2u);
    EXPECT_EQ(quem.falas()[0].tipo, Tipo::Aviso);
    EXPECT_EQ(quem.falas()[0].texto, QStringLiteral("Impossível Atualizar Parcelas Restantes !"));
    EXPECT_EQ(quem.falas()[1].tipo, Tipo::Alerta);
    EXPECT_EQ(quem.falas()[1].texto, QStringLiteral("Nome do Titular não foi preenchido!"));
    // Neither refusal changed the instalment: it still holds 100,00, not the 40,00 tried, and has
    // no cheque data.
    EXPECT_EQ(cheques.Parcelas()[0].valor, C("100"));
    EXPECT_FALSE(cheques.Parcelas()[0].dados);
}
