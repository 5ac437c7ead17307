// The fill routine, the NF-e rules profile and the referenced keys against the database.

#include "itens_fixture.h"

#include "fiscal/framework/dfeutil.h"
#include "invoicing/emissao/itens/referenciadas.h"

namespace {

using namespace itenstest;
using namespace nfeitens;

// A row without its key, for comparing two rows of the note.
ItemNota semChave(ItemNota i)
{
    // The row comes in by value, so only this copy loses its key and the one held by the note
    // keeps its own.
    i.pk = 0;
    return i;
}

class LancamentoItensBanco : public BancoItens {};

// One case: usar goes to regras(), cliente is set on the note before the product goes in, and
// perfil is the codigoCfop the row must then hold.
struct CasoRegras {
    // Becomes part of the test's name, so it must be unique among the cases and hold just letters,
    // digits and underscores.
    const char* nome;
    bool usar;
    qint64 cliente;
    qint64 perfil;
};

// Joins the database fixture to gtest's parameter; a new fixture object is built for each case, so
// no case sees the rows another one entered.
class PerfilRegrasNFe : public BancoItens, public ::testing::WithParamInterface<CasoRegras> {};

TEST_P(PerfilRegrasNFe, PerfilDoProdutoEntrado)
{
    const CasoRegras& c = GetParam();
    // The switch is set before the lancamento is built and the client before the product, because
    // the profile is read right after ProdutoPorCodigo and nothing recomputes it in between.
    regras(c.usar);
    LancamentoItens l = lancamento();
    l.DefinirCliente(c.cliente);
    const qint64 pk = l.IncluirProduto();
    ASSERT_TRUE(l.ProdutoPorCodigo(pk, QStringLiteral("7001")).ok);
    EXPECT_EQ(l.Item(pk)->codigoCfop, c.perfil);
}

// Client 801 appears twice to show what the switch does: 901 with the rules off, 903 with them on.
// Client 803 gets 901 even with the rules on, the same profile as with them off.
INSTANTIATE_TEST_SUITE_P(Regras, PerfilRegrasNFe,
                         ::testing::Values(CasoRegras{"regras_desligadas", false, 801, 901},
                                           CasoRegras{"tocantins_com_ie", true, 801, 903},
                                           CasoRegras{"sem_ie", true, 802, 904},
                                           CasoRegras{"estado_fora_das_colunas", true, 803, 901}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(LancamentoItensBanco, ProdutoPreenchidoPrecificadoETributado)
{
    LancamentoItens l = lancamento();
    const qint64 pk = l.IncluirProduto();
    // The blanks around the code are dropped before the lookup, so this finds product 7002.
    ASSERT_TRUE(l.ProdutoPorCodigo(pk, QStringLiteral(" 7002 ")).ok);
    const ItemNota i = *l.Item(pk);
    EXPECT_EQ(i.nomeProduto, QStringLiteral("PISTOLA"));
    EXPECT_EQ(i.un, QStringLiteral("UN"));
    EXPECT_EQ(i.ncm, QStringLiteral("93020000"));
    EXPECT_EQ(i.peso, D("1.10"));
    EXPECT_EQ(i.armaNumeroSerial, QStringLiteral("SER123"));
    EXPECT_EQ(i.armaDescricao, QStringLiteral("PISTOLA"));
    EXPECT_EQ(i.qtd, D("1"));
    EXPECT_EQ(i.valorUn, D("100"));
    EXPECT_EQ(i.valorTotal, M("100"));
    EXPECT_EQ(i.codigoCfop, 902);
    EXPECT_EQ(i.cfop, 5405);
    EXPECT_EQ(i.valorIcms, M("18"));
    // The substitution base is the price raised by the 40 % margin: 100 × 1.40 = 140. At 18 % that
    // gives 25.20, and less the 18.00 of the row's own ICMS leaves the 7.20 below.
    EXPECT_EQ(i.baseSubs, M("140"));
    EXPECT_EQ(i.valorSubs, M("7.20"));
    EXPECT_EQ(i.mvaAjustado, D("40"));

    // A price by the payment kind: "Prazo" takes preco_prazo.
    l.DefinirTipoPagamento(QStringLiteral("1"));
    // The row is made after the payment kind changes. Product 7001 costs 10 without it, as
    // QuantidadeEPreco shows, and 12.5 here.
    const qint64 prazo = l.IncluirProduto();
    l.ProdutoPorCodigo(prazo, QStringLiteral("7001"));
    EXPECT_EQ(l.Item(prazo)->valorUn, D("12.5"));
    EXPECT_EQ(l.Item(prazo)->valorTotal, M("12.50"));
}

TEST_F(LancamentoItensBanco, CodigoEPesquisaDaoAMesmaLinha)
{
    // The search hands its chosen code to the same routine as the typed code.
    LancamentoItens l = lancamento();
    const qint64 digitado = l.IncluirProduto();
    const qint64 pesquisado = l.IncluirProduto();
    l.ProdutoPorCodigo(digitado, QStringLiteral("7002"));
    l.ProdutoPorCodigo(pesquisado, QString::number(7002));
    // The two rows necessarily differ in pk, so it is zeroed in both before the whole rows are
    // compared.
    EXPECT_TRUE(semChave(*l.Item(digitado)) == semChave(*l.Item(pesquisado)));

    const qint64 s = l.IncluirServico();
    ASSERT_TRUE(l.ServicoPorCodigo(s, QStringLiteral("7101")).ok);
    const ItemNota servico = *l.Item(s);
    EXPECT_EQ(servico.codigoServico, QStringLiteral("1401"));
    EXPECT_EQ(servico.un, QStringLiteral("SV"));
    EXPECT_EQ(servico.valorTotal, M("80"));
    EXPECT_EQ(servico.codigoCfop, 905);
    // A service keeps ICMS and the PIS base at zero even though it has a profile, 905, and a total
    // of 80.
    EXPECT_EQ(servico.valorIcms, Currency());
    EXPECT_EQ(servico.basePis, Currency());
}

TEST_F(LancamentoItensBanco, NaoEncontrados)
{
    platform::ScriptedMessageBox caixas;
    LancamentoItens l = lancamento();
    const qint64 pk = l.IncluirProduto();
    // The row starts filled with 7001, so the zeros after the first failing code show that a
    // failed lookup clears the product and the profile instead of leaving the old ones.
    l.ProdutoPorCodigo(pk, QStringLiteral("7001"));
    // Text that is not a number gets the same answer as a number that is not found.
    for (const char* codigo : {"7003", "99999", "abc"}) {
        const ResultadoItem r = l.ProdutoPorCodigo(pk, QString::fromLatin1(codigo));
        EXPECT_FALSE(r.ok) << codigo;
        EXPECT_EQ(r.mensagem, QStringLiteral("Produto não Encontrado"));
        EXPECT_EQ(r.foco, CampoItem::Codigo);
        EXPECT_EQ(l.Item(pk)->codigoProduto, 0);
        EXPECT_EQ(l.Item(pk)->codigoCfop, 0);
    }
    const qint64 s = l.IncluirServico();
    EXPECT_EQ(l.ServicoPorCodigo(s, QStringLiteral("7199")).mensagem, QStringLiteral("Serviço não Encontrado"));
    EXPECT_TRUE(l.ProdutoPorCodigo(pk, QStringLiteral("  ")).ok);  // an empty code does nothing
}

TEST_F(LancamentoItensBanco, QuantidadeEPreco)
{
    LancamentoItens l = lancamento();
    const qint64 pk = l.IncluirProduto();
    l.ProdutoPorCodigo(pk, QStringLiteral("7001"));
    ASSERT_TRUE(l.AlterarQuantidade(pk, QStringLiteral("3")).ok);
    EXPECT_EQ(l.Item(pk)->valorTotal, M("30"));
    EXPECT_EQ(l.Item(pk)->valorIcms, M("4.86"));  // 30 reduced by 10 % = 27.00 × 18 %
    EXPECT_EQ(l.Item(pk)->valorPis, M("0.50"));   // 30 × 1.65 % = 0.495, a dropped 5 to the even 0
    // An empty quantity falls back to 1, while an empty price, further down, becomes zero and
    // takes the total with it.
    l.AlterarQuantidade(pk, QString());
    EXPECT_EQ(l.Item(pk)->qtd, D("1"));
    // The quantity is back at 1, so the total is the price itself, rounded to cents; the typed
    // text has a comma as its decimal mark.
    l.AlterarValorUnitario(pk, QStringLiteral("2,345"));
    EXPECT_EQ(l.Item(pk)->valorTotal, M("2.34"));  // 2.345: the 5 alone goes to the even 4
    l.AlterarValorUnitario(pk, QString());
    EXPECT_EQ(l.Item(pk)->valorUn, Decimal());
    EXPECT_EQ(l.Item(pk)->valorTotal, Currency());

    // Starting from 2 and not 1 tells a refused text, which leaves the quantity alone, from an
    // empty one, which would set it to 1.
    l.AlterarQuantidade(pk, QStringLiteral("2"));
    const ResultadoItem q = l.AlterarQuantidade(pk, QStringLiteral("2a"));
    EXPECT_FALSE(q.ok);
    EXPECT_TRUE(q.mensagem.contains(QStringLiteral("QTD")));
    EXPECT_EQ(l.Item(pk)->qtd, D("2"));
    const ResultadoItem p = l.AlterarValorUnitario(pk, QStringLiteral("x"));
    EXPECT_TRUE(p.mensagem.contains(QStringLiteral("Valor Un.")));
    EXPECT_EQ(q.foco, CampoItem::Quantidade);
    EXPECT_EQ(p.foco, CampoItem::ValorUnitario);
}

TEST_F(LancamentoItensBanco, PerfilDigitado)
{
    LancamentoItens l = lancamento();
    const qint64 pk = l.IncluirProduto();
    l.ProdutoPorCodigo(pk, QStringLiteral("7001"));
    // Changing the profile is enough to recompute the taxes; quantity and price are not entered
    // again.
    ASSERT_TRUE(l.AlterarPerfil(pk, QStringLiteral("904")).ok);
    EXPECT_EQ(l.Item(pk)->vdif, M("0.72"));  // 10 × 18 % = 1.80, 40 % deferred
    const ResultadoItem r = l.AlterarPerfil(pk, QStringLiteral("999"));
    EXPECT_EQ(r.mensagem, QStringLiteral("Perfil não encontrado!"));
    EXPECT_EQ(r.foco, CampoItem::Perfil);
    // The refused code does not leave the row on 904: the profile is cleared, and the focus goes
    // back to its field.
    EXPECT_EQ(l.Item(pk)->codigoCfop, 0);
    EXPECT_EQ(l.AlterarPerfil(pk, QString()).foco, CampoItem::Perfil);
}

QString chaveValida(int numero)
{
    // All but the number is fixed, so the same number gives the same key again and another number
    // another key. The last 44 characters are the key's digits, without any prefix in front of
    // them.
    const QString k = GerarChaveAcesso(35, TDateTime::encodeDateTime(2024, 1, 10, 14, 5, 9), QStringLiteral("12.345.678/0001-95"), 1,
                                       numero, 1, 87654321, 55);
    return k.right(44);
}

TEST_F(LancamentoItensBanco, ChavesReferenciadas)
{
    const NotaItens nota{1, 50};
    const QString chave = chaveValida(10);
    ASSERT_TRUE(AdicionarReferenciada(db, nota, chave, geraChave()).adicionada);
    // The prefix is taken off before the key is compared with those stored, so this is the same
    // key again and the list stays at one.
    EXPECT_FALSE(AdicionarReferenciada(db, nota, QStringLiteral("NFe") + chave, geraChave()).adicionada);
    EXPECT_EQ(ListaReferenciadas(db, nota).size(), 1u);
    // A leading blank and the CFe prefix are accepted too; number 11 makes it a different key.
    EXPECT_TRUE(AdicionarReferenciada(db, nota, QStringLiteral(" CFe") + chaveValida(11), geraChave()).adicionada);
    EXPECT_EQ(AdicionarReferenciada(db, nota, chave.left(43), geraChave()).mensagem,
              QStringLiteral("Chave de acesso inválida, verifique!"));
    QString digitoErrado = chave;
    // Position 43 is the check digit. It moves up by one, with 9 wrapping to 0, so the text still
    // has 44 digits and only the check can refuse it.
    digitoErrado[43] = QChar(u'0' + (chave[43].digitValue() + 1) % 10);
    EXPECT_FALSE(AdicionarReferenciada(db, nota, digitoErrado, geraChave()).adicionada);
    EXPECT_EQ(AdicionarReferenciada(db, nota, QStringLiteral("' OR 1=1 --"), geraChave()).mensagem,
              QStringLiteral("Chave de acesso inválida, verifique!"));
    // An empty key has a message of its own, apart from the one for an invalid key.
    EXPECT_EQ(AdicionarReferenciada(db, nota, QString(), geraChave()).mensagem, QStringLiteral("Chave não foi informada!!!"));
    const auto l = ListaReferenciadas(db, nota);
    // Just keys 10 and 11 are stored: the refused attempts left no row behind. The size is
    // asserted before front() is used.
    ASSERT_EQ(l.size(), 2u);
    ExcluirReferenciada(db, 1, l.front().codigo);
    EXPECT_EQ(ListaReferenciadas(db, nota).size(), 1u);
}

}  // namespace
