/*
 * Builds the MoneyPlus bank out of data: one shared declaration carries its profile, code table
 * and two CNAB layouts, and the class on top of it adds a segment builder and one override. The
 * records start from Bradesco's and change a few fields, so an edit to a Bradesco record reaches
 * this bank too. The constructor hands the declaration to the family class, and the registration
 * function ties the class to cobMoneyPlus.
 */
#include "banking/banks/bancobradescomoneyplus.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"

namespace {

using C = const ContextoRegistro &;

std::shared_ptr<const DeclaracaoBanco> declaracaoMoneyplus()
{
    // Built on the first call and shared by the instances from then on, hence the pointer to
    // const.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBradescoMoneyPlus");
        p.Numero = 274;
        p.Digito = 7;
        p.Nome = QStringLiteral("MONEYPLUS");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        p.LayoutVersaoArquivo = 84;
        p.LayoutVersaoLote = 42;
        p.DensidadeGravacao = QStringLiteral("06250");
        p.ModuloMultiplicadorInicial = 2;
        p.ModuloMultiplicadorFinal = 7;
        p.CodParametroMovimento = QStringLiteral("MX");
        RIDOzBancoFamiliaBradesco::DeclararQuadro(*d);
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("moneyplus"));

        // The 25 positions 38-62 become 15 of seu número and 10 blanks: 38 + 15 = 53, 53 + 10 =
        // 63.
        const RegistroCnab detalhe = ComCampos(RIDOzBancoBradesco::Detalhe400(), QStringLiteral("MoneyPlus 400: detalhe tipo 1"), {
            Texto(38, 15, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }), Brancos(53, 10)});
        const RegistroCnab mensagem = RIDOzBancoFamiliaBradesco::Mensagem400(QStringLiteral("MoneyPlus 400: mensagens tipo 2"), true);
        d->layouts.append(LayoutEscrito(c400, {detalhe, mensagem}));
        LayoutBanco l240 = LayoutEscrito(c240, RIDOzBancoBradescoMoneyPlus::Segmentos240DoBanco(QStringLiteral("MoneyPlus")));
        // Set before the append, which stores a copy of the layout.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoBradescoMoneyPlus::RIDOzBancoBradescoMoneyPlus(RIDOzBanco *owner) : RIDOzBancoFamiliaBradesco(owner, declaracaoMoneyplus()) {}

QList<RegistroCnab> RIDOzBancoBradescoMoneyPlus::Segmentos240DoBanco(const QString &nome)
{
    // Relies on this list holding segment P first and Q second, since both are taken by index.
    const QList<RegistroCnab> bradesco = RIDOzBancoBradesco::Segmentos240();
    const QList<CampoRegistro> banco = RIDOzBancoFamiliaBradesco::BancoLoteSegmento240();
    RegistroCnab p = ComCampos(bradesco[0], nome + QStringLiteral(" 240: segmento P"), banco);
    RegistroCnab q = ComCampos(bradesco[1], nome + QStringLiteral(" 240: segmento Q"), banco + QList<CampoRegistro>{Zeros(155, 15), Brancos(170, 40)});
    // Segment R always, without second and third discounts; a fine held as an amount is written as
    // the rate its code says.
    RegistroCnab r = ComCampos(RIDOzBancoFamiliaBradesco::SegmentoR240(nome + QStringLiteral(" 240: segmento R")), nome + QStringLiteral(" 240: segmento R"), {
        Fixo(18, 1, QStringLiteral("0")), Zeros(19, 23), Fixo(42, 1, QStringLiteral("0")), Zeros(43, 23)});
    r.escrever = {};
    return {p, q, r};
}

void RIDOzBancoBradescoMoneyPlus::ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const
{
    // Names the root class, so a rule of the family class in between does not apply.
    RIDOzBancoClass::ValidaNossoNumeroResponsavel(nossoNumero, digito, t);
}

void RegistrarBancoBradescoMoneyPlus()
{
    RegistrarBanco(cobMoneyPlus, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBradescoMoneyPlus>(b); });
}
