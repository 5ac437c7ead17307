// Payment, instalments and volumes of a note: plans from parcelas, "Recalcular", the change and
// its "Débito", the payment kind deleting instalments, the automatic and manual volumes, coupons.

#include "emissao_fixture.h"

namespace {

using namespace nfeemissao;

Currency mv(const char* t) { return Currency::parse(QString::fromLatin1(t)); }

class EmissaoValores : public emissaotest::Emissao {
protected:
    std::unique_ptr<NotaNFe> comValor(const char* total)
    {
        auto n = nota(1);
        EXPECT_TRUE(n->Nova().Ok());
        item(*n, QStringLiteral("codigo_produto, p_s, cfop, cst_icms, valor_total, qtd, peso"),
             QStringLiteral("801, 'P', 5102, '00', %1, 2, 0").arg(QString::fromLatin1(total)));
        n->AtualizaValores();
        return n;
    }
    std::vector<std::pair<QString, QString>> parcelas(const NotaNFe& n)
    {
        std::vector<std::pair<QString, QString>> out;
        for (const ParcelaNFe& p : n.Parcelas())
            out.emplace_back(p.vencimento.toString(Qt::ISODate), p.valor.toString(2));
        return out;
    }
};

// The decimals the form's grids show and its opening gives the DANFE print: quantities 2 to 7,
// unit prices 2 to 6, a count outside taken to the nearest end.
TEST(EmissaoCasasDecimais, QuantidadeEValorUnitario)
{
    const struct {
        int qtd, valor, qtdForm, valorForm;
    } casos[] = {{2, 2, 2, 2}, {3, 4, 3, 4}, {7, 6, 7, 6}, {7, 7, 7, 6}, {0, 1, 2, 2}, {9, 9, 7, 6}};
    for (const auto& c : casos) {
        ParametrosEmissaoNFe p;
        p.casasQtd = c.qtd;
        p.casasValor = c.valor;
        EXPECT_EQ(CasasQtdNFe(p), c.qtdForm) << c.qtd;
        EXPECT_EQ(CasasValorUnNFe(p), c.valorForm) << c.valor;
    }
}

TEST_F(EmissaoValores, PlanoRecalculoETipoDePagamento)
{
    auto n = comValor("100.00");
    EXPECT_EQ(n->Planos(), (QStringList{QStringLiteral("30/60/90"), QStringLiteral("ENTRADA/30")}));
    ASSERT_TRUE(n->DefinirTipoPagamento(QStringLiteral("1"), PaginaNFe::AVista).pagina == PaginaNFe::Parcelas);
    EXPECT_EQ(n->EscolherPlano(QStringLiteral("NENHUM")).texto, QStringLiteral("Tipo Parcelamento não Selecionado !"));
    ASSERT_TRUE(n->EscolherPlano(QStringLiteral("30/60/90")).Ok());
    using P = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(parcelas(*n), (P{{"2024-02-09", "33.34"}, {"2024-03-10", "33.33"}, {"2024-04-09", "33.33"}}));

    // the second set to 40.00: the third takes the difference, the first stays
    const auto ps = n->Parcelas();
    ASSERT_TRUE(n->Recalcular(ps[1].pk, ps[1].vencimento, mv("40.00")).Ok());
    EXPECT_EQ(parcelas(*n), (P{{"2024-02-09", "33.34"}, {"2024-03-10", "40.00"}, {"2024-04-09", "26.66"}}));
    EXPECT_TRUE(n->Lancar().Ok() || n->Lancar().texto == QStringLiteral("Código Do Cliente não Foi informado !"));
    // refusals change nothing
    EXPECT_EQ(n->Recalcular(ps[1].pk, QDate(), mv("1")).texto, QStringLiteral("Data Para Recalcular Parcela não Foi informada !"));
    EXPECT_EQ(n->Recalcular(ps[1].pk, ps[1].vencimento, Currency()).texto, QStringLiteral("Valor inválido Para Recalcular Parcela !"));
    EXPECT_EQ(n->Recalcular(0, ps[1].vencimento, mv("1")).texto, QStringLiteral("Parcela não Foi Selecionada !"));
    // a change that would leave the third at zero or below
    EXPECT_EQ(n->Recalcular(ps[1].pk, ps[1].vencimento, mv("66.66")).texto, QStringLiteral("Valor inválido Para Recalcular Parcela !"));
    EXPECT_EQ(parcelas(*n), (P{{"2024-02-09", "33.34"}, {"2024-03-10", "40.00"}, {"2024-04-09", "26.66"}}));
    // the last one edited spreads over the others from the first
    ASSERT_TRUE(n->Recalcular(ps[2].pk, QDate(2024, 5, 1), mv("20.00")).Ok());
    EXPECT_EQ(parcelas(*n), (P{{"2024-02-09", "36.67"}, {"2024-03-10", "43.33"}, {"2024-05-01", "20.00"}}));

    // a plan whose first day is 0: due on the emission
    ASSERT_TRUE(n->EscolherPlano(QStringLiteral("ENTRADA/30")).Ok());
    EXPECT_EQ(parcelas(*n), (P{{"2024-01-10", "50.00"}, {"2024-02-09", "50.00"}}));

    // "Prazo" to "Vista" deletes them and shows "A Vista"
    const RespostaNFe r = n->DefinirTipoPagamento(QStringLiteral("0"), PaginaNFe::Parcelas);
    EXPECT_EQ(r.pagina, PaginaNFe::AVista);
    EXPECT_TRUE(n->Parcelas().empty());
    EXPECT_EQ(n->EntrarPagina(PaginaNFe::Parcelas).texto, QStringLiteral("Nota A Vista !"));
    n->DefinirTipoPagamento(QStringLiteral("2"), PaginaNFe::AVista);
    EXPECT_EQ(n->EntrarPagina(PaginaNFe::AVista).texto, QStringLiteral("Nota Sem Tipo De Pagto !"));
}

TEST_F(EmissaoValores, TrocoEDebito)
{
    auto n = comValor("120.00");
    ASSERT_TRUE(n->DefinirPagamento(QStringLiteral("dinheiro"), mv("50.00")).Ok());
    ASSERT_TRUE(n->DefinirPagamento(QStringLiteral("cartao"), mv("50.00")).Ok());
    EXPECT_EQ(n->Moeda(QStringLiteral("troco")), mv("-20.00"));
    EXPECT_EQ(n->LegendaTroco(), QStringLiteral("Débito"));
    ASSERT_TRUE(n->DefinirPagamento(QStringLiteral("ticket"), mv("30.00")).Ok());
    EXPECT_EQ(n->Moeda(QStringLiteral("troco")), mv("10.00"));
    EXPECT_EQ(n->LegendaTroco(), QStringLiteral("Troco"));
    // the entered values join the note's total; the change follows
    ASSERT_TRUE(n->Definir(QStringLiteral("valor_frete"), QStringLiteral("15.00")).Ok());
    n->AtualizaValores();
    EXPECT_EQ(n->Moeda(QStringLiteral("valor_nota")), mv("135.00"));
    EXPECT_EQ(n->Moeda(QStringLiteral("troco")), mv("-5.00"));
    // another kind of payment clears them
    n->DefinirTipoPagamento(QStringLiteral("2"), PaginaNFe::Valores);
    n->AtualizaValores();
    EXPECT_EQ(n->Moeda(QStringLiteral("dinheiro")), Currency());
    EXPECT_EQ(n->Moeda(QStringLiteral("troco")), Currency());
}

TEST_F(EmissaoValores, VolumesAutomaticosMantidosEManuais)
{
    parametros.pesoVolumesAuto = true;
    auto n = comValor("10.00");
    // without weighed items the volumes typed stay
    VolumeNFe v;
    v.quantidade = 3;
    v.especie = QStringLiteral("FARDO");
    v.pesoLiq = Decimal::fromString(u"1.5");
    v.pesoBruto = Decimal::fromString(u"1.75");
    ASSERT_TRUE(n->IncluirVolume(v).Ok());
    ASSERT_TRUE(n->DefinirFrete(QStringLiteral("1")).Ok());
    ASSERT_EQ(n->Volumes().size(), 1u);
    EXPECT_EQ(n->Volumes()[0].especie, QStringLiteral("FARDO"));
    // weighed items rebuild the one automatic volume
    item(*n, QStringLiteral("codigo_produto, p_s, valor_total, qtd, peso"), QStringLiteral("802, 'P', 5, 2.5, 1.234"));
    item(*n, QStringLiteral("codigo_produto, p_s, valor_total, qtd, peso"), QStringLiteral("803, 'P', 5, 1, 0.5"));
    n->TotalizaPesoVolumes();
    const auto vs = n->Volumes();
    ASSERT_EQ(vs.size(), 1u);
    EXPECT_EQ(vs[0].quantidade, 4);  // 3.5 to the even whole
    EXPECT_EQ(vs[0].especie, QStringLiteral("CAIXA"));
    EXPECT_EQ(vs[0].marca, QStringLiteral("LOJA"));
    EXPECT_EQ(vs[0].pesoLiq.toString(3), QStringLiteral("3.585"));
    EXPECT_EQ(vs[0].pesoBruto.toString(3), QStringLiteral("3.585"));
    // "Sem Frete" leaves them alone
    ASSERT_TRUE(n->DefinirFrete(QStringLiteral("3")).Ok());
    EXPECT_TRUE(n->Valor(QStringLiteral("local_entrega")).isNull());
    n->ExcluirVolume(vs[0].codigo);
    n->TotalizaPesoVolumes();
    EXPECT_TRUE(n->Volumes().empty());
}

TEST_F(EmissaoValores, CuponsVinculados)
{
    auto n = comValor("10.00");
    struct Caso {
        const char* ecf;
        const char* coo;
        const char* modelo;
        const char* texto;
    } casos[] = {
        {"", "123", "2D", "Você Precisa informar o número do ECF"},
        {"1234", "123", "2D", "Você Precisa informar o número do ECF"},
        {"1", "", "2D", "Você Precisa informar o número do COO"},
        {"1", "12a", "2D", "Você Precisa informar o número do COO"},
        {"1", "123", "", "Você Precisa Escolher um modelo"},
        {"1", "123456", "2D", "ok"},
    };
    for (const Caso& c : casos) {
        const RespostaNFe r = n->IncluirCupom(QString::fromLatin1(c.ecf), QString::fromLatin1(c.coo), QString::fromLatin1(c.modelo));
        EXPECT_EQ(r.texto, QString::fromUtf8(c.texto)) << c.ecf << "/" << c.coo;
        if (!r.Ok()) {
            EXPECT_EQ(r.titulo, QStringLiteral("verificar"));
        }
        EXPECT_EQ(r.foco, CampoNFe::NumeroEcf);
    }
    const auto cs = n->Cupons();
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0].coo, 123456);
    EXPECT_EQ(cs[0].modelo, QStringLiteral("2D"));
    n->ExcluirCupom(cs[0].pk);
    EXPECT_TRUE(n->Cupons().empty());
}

// The list of products and the list of services each show their own rows, in the order they were
// added, with the figures exactly as stored.
TEST_F(EmissaoValores, ItensDeCadaTipoNaOrdemEmQueEntraram)
{
    auto n = comValor("10.00");
    item(*n, QStringLiteral("codigo_produto, nome_produto, p_s, qtd, valor_un, valor_total"),
         QStringLiteral("901, 'INSTALACAO', 'S', 1, 35.5, 35.5"));
    item(*n, QStringLiteral("codigo_produto, nome_produto, p_s, qtd, valor_un, valor_total"),
         QStringLiteral("802, 'PARAFUSO', 'P', 2.5, 0.123456, 0.3086"));
    const qint64 vazio = n->IncluirItem(QStringLiteral("P"));
    ASSERT_GT(vazio, 0);
    const auto produtos = n->Itens(QStringLiteral("P"));
    ASSERT_EQ(produtos.size(), 3u);
    EXPECT_EQ(produtos[0].codigo, QStringLiteral("801"));
    EXPECT_EQ(produtos[1].codigo, QStringLiteral("802"));
    EXPECT_EQ(produtos[1].nome, QStringLiteral("PARAFUSO"));
    EXPECT_EQ(produtos[1].qtd, QStringLiteral("2.5000"));
    EXPECT_EQ(produtos[1].valorUn, QStringLiteral("0.123456"));
    EXPECT_EQ(produtos[1].valorTotal, QStringLiteral("0.3086"));
    EXPECT_EQ(produtos[2].pk, vazio);
    const auto servicos = n->Itens(QStringLiteral("S"));
    ASSERT_EQ(servicos.size(), 1u);
    EXPECT_EQ(servicos[0].nome, QStringLiteral("INSTALACAO"));
    EXPECT_EQ(servicos[0].valorTotal, QStringLiteral("35.5000"));
    n->ExcluirItem(produtos[1].pk);
    EXPECT_EQ(n->Itens(QStringLiteral("P")).size(), 2u);
    EXPECT_TRUE(nota(1)->Itens(QStringLiteral("P")).empty());  // no note loaded
}

}  // namespace
