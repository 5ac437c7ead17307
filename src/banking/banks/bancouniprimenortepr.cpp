/*
 * Declares bank 84 as data over the Bradesco family and works out its protest field in code.
 * declaracaoSisprime runs once, and its result goes to the family constructor: the family's frame
 * and instructions are put in first, then the bank's own provider, code table and layouts. In a
 * CNAB 400 remittance a title gives a type 1 detail and, when it has messages, a type 2 record.
 * CampoProtesto is reached through the InstrucoesProtesto provider and can refuse the title by
 * throwing.
 */
#include "banking/banks/bancouniprimenortepr.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

namespace {

using C = const ContextoRegistro &;

RegistroCnab detalhe400Sisprime()
{
    // Only the differences from the family's detail are listed here. The blank runs cover 83 to 92
    // and 94 to 108, so neither of them touches position 93.
    return ComCampos(RIDOzBancoFamiliaBradesco::Detalhe400(QString()), QStringLiteral("Sisprime 400: detalhe tipo 1"), RIDOzBancoFamiliaBradesco::PagadorSeparado400() + QList<CampoRegistro>{
        Numerico(63, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }),
        Brancos(83, 10), Brancos(94, 15), Brancos(140, 8), Brancos(193, 13),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            return s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento; }),
    });
}

RegistroCnab mensagem400Sisprime()
{
    RegistroCnab r{QStringLiteral("Sisprime 400: mensagens tipo 2"), 400, true, {}, {}};
    // value(i) gives an empty text past the end of the list, so a title with two messages leaves
    // the third and fourth lines blank.
    const auto linhaMsg = [](int i) { return [i](C c) { return c.titulo->Mensagem.value(i); }; };
    r.campos = {
        Fixo(1, 1, QStringLiteral("2")),
        Texto(2, 80, QStringLiteral("mensagem 1"), linhaMsg(0)),
        Texto(82, 80, QStringLiteral("mensagem 2"), linhaMsg(1)),
        Texto(162, 80, QStringLiteral("mensagem 3"), linhaMsg(2)),
        Texto(242, 80, QStringLiteral("mensagem 4"), linhaMsg(3)),
        Brancos(322, 73),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    r.escrever = [](C c) { return !c.titulo->Mensagem.isEmpty(); };
    return r;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoSisprime()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzUniprimeNortePR");
        p.Numero = 84;
        p.Digito = 1;
        p.Nome = QStringLiteral("SISPRIME");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        RIDOzBancoFamiliaBradesco::DeclararQuadro(*d);
        RIDOzBancoFamiliaBradesco::DeclararInstrucoes(*d);
        d->provedores.insert(QStringLiteral("InstrucoesProtesto"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzUniprimeNortePR::CampoProtesto(b, *t);
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("sisprime"));
        d->layouts.append(LayoutEscrito(c400, {detalhe400Sisprime(), mensagem400Sisprime()},
                                        {RIDOzBancoFamiliaBradesco::Cabecalho400(QStringLiteral("Sisprime 400: header"))}));
        // CNAB 240 returns through the generic reader; a segment other than T and U is noted, not read.
        LayoutBanco l240;
        l240.layout = c240;
        l240.largura = 240;
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzUniprimeNortePR::RIDOzUniprimeNortePR(RIDOzBanco *owner) : RIDOzBancoFamiliaBradesco(owner, declaracaoSisprime()) {}

QString RIDOzUniprimeNortePR::CodigoEmpresaRetorno() const
{
    return FormatarCampo(Cedente().Convenio, 20, FormatoCampo::Zeros);
}

// Settles the code first, then counts the days from the due date to the date that code calls for.
// The result is four digits: code 1 with ten days gives "0110".
QString RIDOzUniprimeNortePR::CampoProtesto(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    bool ok = false;
    int codigo = t.Instrucao1.trimmed().toInt(&ok);
    // A blank or non-numeric instruction counts as 0 and lets the title's terms choose: a protest
    // term comes before a negativation term, and with neither the code is 3.
    if (!ok) codigo = 0;
    if (codigo == 0) {
        if (t.DiasDeProtesto() < 1)
            codigo = t.DiasDeNegativacao() < 1 ? 3 : 7;
        else
            codigo = t.TipoDiasProtesto() == diCorridos ? 1 : 2;
    }
    int dias = 0;
    switch (codigo) {
    case 1: dias = std::abs(DiasEntre(t.Vencimento(), t.DataProtesto())); break;
    case 2: dias = std::abs(DiasUteisEntre(t.Vencimento(), t.DataProtesto())); break;
    case 7: dias = std::abs(DiasEntre(t.Vencimento(), t.DataNegativacao())); break;
    // Codes 3 and 99 stand without days ("0300", "9900"); a code not listed here falls to the
    // default and gives "0000".
    case 3: case 99: break;
    default: codigo = 0; break;
    }
    // Both limits are accepted: 5 and 55 days pass, 4 and 56 throw.
    if ((codigo == 1 || codigo == 2 || codigo == 7) && (dias < 5 || dias > 55))
        throw ERegistroCnab(IdentificarTitulo(&t, b.Boleto().ListadeBoletos().IndexOf(&t)) +
                            QStringLiteral(": O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias"));
    return QString::number(codigo).rightJustified(2, u'0') + QString::number(dias).rightJustified(2, u'0');
}

void RegistrarUniprimeNortePR()
{
    RegistrarBanco(cobUniprimeNortePR, [](RIDOzBanco *b) { return std::make_unique<RIDOzUniprimeNortePR>(b); });
}
