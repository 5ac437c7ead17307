#include "banking/banks/bancooriginal.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;
using VIRaUtil::TiraAcentos;

namespace {

using C = const ContextoRegistro &;

QString ddmmaaOriginal(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

// A fixed fine is an amount: its cents. A rate is written with two (or four) decimals.
QString multaOriginal(const RIDOzTitulo &t, bool taxaX10000)
{
    if (t.MultaValorFixo) return PercentualX100(t.PercentualMulta);
    if (t.PercentualMulta > Decimal()) return PercentualX100(taxaX10000 ? t.PercentualMulta * 100 : t.PercentualMulta);
    return QStringLiteral("0");
}

QString diasProtestoOriginal(C c)
{
    const int dias = RIDOzBancoOriginal::DiasProtesto(*c.titulo);
    if (dias > 99) throw RecusaTitulo(c, QStringLiteral("o prazo de protesto de %1 dias não cabe nas 2 posições do campo").arg(dias));
    return QString::number(dias);
}

QString semAcentosOriginal(const QString &s) { return TiraAcentos(s); }

std::shared_ptr<const DeclaracaoBanco> declaracaoOriginal()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoOriginal");
        p.Numero = 212;
        p.Digito = 7;
        p.Nome = QStringLiteral("ORIGINAL");
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 3;
        RIDOzBancoOriginal::DeclararQuadroOriginal(*d);
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("original"));
        QList<CampoRegistro> campos = RIDOzBancoOriginal::CamposDetalhe(false);
        campos << Texto(18, 20, QStringLiteral("convênio"), [](C c) { return RIDOzBancoOriginal::Convenio(c.cedente); })
               << Texto(108, 1, QStringLiteral("carteira"), [](C c) {
                      switch (c.cedente.ResponEmissao) {
                      case tbBancoEmite:
                      case tbBancoReemite: return QStringLiteral("1");
                      case tbBancoPreEmite: throw RecusaTitulo(c, QStringLiteral("a emissão pré-impressa pelo banco não tem código no banco ORIGINAL"));
                      default: return QStringLiteral("D");
                      } })
               << Texto(109, 2, QStringLiteral("comando"), RIDOzBancoPine::ComandoDoBanco)
               << Texto(111, 10, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; })
               << Zeros(193, 13) << Brancos(352, 40);
        const RegistroCnab detalhe = ComCampos(RIDOzBancoPine::Detalhe400(QString()), QStringLiteral("Original 400: detalhe tipo 1"), campos);
        d->layouts.append(LayoutEscrito(c400, {
            detalhe,
            RIDOzBancoPine::Mensagem400(QStringLiteral("Original 400: mensagens tipo 2"), 5, [](const RIDOzTitulo &t) {
                QStringList l;
                for (const QString &s : t.Informativo) l << semAcentosOriginal(s);
                return l; }),
        }, {ComCampos(RIDOzBancoPine::Cabecalho400(QString(), QStringLiteral("212"), QStringLiteral("BANCO ORIGINAL")),
                      QStringLiteral("Original 400: header"),
                      {Texto(27, 20, QStringLiteral("convênio"), [](C c) { return RIDOzBancoOriginal::Convenio(c.cedente); })})},
           {RIDOzBancoPine::Trailer400(QStringLiteral("Original 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoOriginal::RIDOzBancoOriginal(RIDOzBanco *owner) : RIDOzBancoPine(owner, declaracaoOriginal()) {}

RIDOzBancoOriginal::RIDOzBancoOriginal(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoPine(owner, std::move(declaracao))
{
}

QString RIDOzBancoOriginal::Convenio(const RIDOzCedente &c)
{
    return QStringLiteral("090") + FormatarCampo(c.Agencia(), 4, FormatoCampo::Zeros) + FormatarCampo(c.AgenciaDigito, 1, FormatoCampo::Zeros) +
           FormatarCampo(c.Operacao, 7, FormatoCampo::Zeros);
}

int RIDOzBancoOriginal::DiasProtesto(const RIDOzTitulo &t)
{
    if (t.DiasDeProtesto() > 0) return t.DiasDeProtesto();
    if (t.DataProtesto() > TDateTime()) return std::abs(DiasEntre(t.Vencimento(), t.DataProtesto()));
    return 0;
}

QList<CampoRegistro> RIDOzBancoOriginal::CamposDetalhe(bool taxaX10000)
{
    return {
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Numerico(63, 10, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Numerico(73, 1, QStringLiteral("dígito do nosso número"), [](C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }, true),
        Texto(90, 1, QStringLiteral("código da multa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            return t.MultaValorFixo ? QStringLiteral("1") : t.PercentualMulta > Decimal() ? QStringLiteral("2") : QStringLiteral("0"); }),
        Numerico(91, 13, QStringLiteral("multa"), [taxaX10000](C c) { return multaOriginal(*c.titulo, taxaX10000); }, true),
        Texto(104, 2, QStringLiteral("dias da multa"), [taxaX10000](C c) {
            return multaOriginal(*c.titulo, taxaX10000).toLongLong() > 0 ? QStringLiteral("01") : QStringLiteral("00"); }),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) {
            bool achou = false;
            const QString codigo = c.banco.Declaracao().tabela->Especie(c400, c.titulo->EspecieDoc.trimmed(), &achou);
            return achou ? codigo : QStringLiteral("99"); }),
        Texto(157, 4, QStringLiteral("instrução de protesto"), [](C c) {
            return DiasProtesto(*c.titulo) > 0 ? QStringLiteral("0000") : QStringLiteral("1000"); }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return ddmmaaOriginal(c.titulo->DataDesconto); }),
        Texto(235, 30, QStringLiteral("pagador"), [](C c) { return semAcentosOriginal(c.titulo->Sacado().NomeSacado); }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            return semAcentosOriginal(s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento); }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return semAcentosOriginal(c.titulo->Sacado().Bairro); }),
        Numerico(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return semAcentosOriginal(c.titulo->Sacado().Cidade); }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return semAcentosOriginal(c.titulo->Sacado().UF); }),
        Numerico(392, 2, QStringLiteral("dias de protesto"), diasProtestoOriginal, true),
    };
}

void RIDOzBancoOriginal::DeclararQuadroOriginal(DeclaracaoBanco &d)
{
    RegraDigito r;
    r.formula = frModulo10;
    r.inicial = 2;
    r.final = 1;
    d.digitoNossoNumero = r;
    d.documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return b.Cedente().Agencia() + t->Carteira() + t->NossoNumero().rightJustified(10, u'0');
    };
    d.campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const RIDOzCedente &c = b.Cedente();
        return c.Agencia() + t->Carteira() + c.Operacao + t->NossoNumero() + b.CalcularDigitoVerificador(*t);
    };
    d.provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const RIDOzCedente &c = b.Cedente();
        return c.Agencia() + c.AgenciaDigito + u'/' + t->Carteira() + u'/' + t->NossoNumero().rightJustified(10, u'0') + u'-' +
               b.CalcularDigitoVerificador(*t);
    });
    d.provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        const RIDOzCedente &c = b.Cedente();
        return c.Agencia() + c.AgenciaDigito + u'/' + c.CodigoCedente;
    });
    d.provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
        return QString::fromUtf8("Pagavel em qualquer banco até o vencimento.");
    });
}

QString RIDOzBancoOriginal::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    if (tipo != toRetornoBaixaRejeitada && tipo != toRetornoInstrucaoRejeitada && tipo != toRetornoRegistroRecusado) return {};
    QString texto = Tabela().Motivo(tipo, codigo.trimmed());
    bool numero = false;
    const int n = codigo.trimmed().toInt(&numero);
    return texto.replace(QLatin1String("%1"), numero ? QString::number(n).rightJustified(2, u'0') : codigo.trimmed());
}

QString RIDOzBancoOriginal::TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const
{
    const QString texto = RIDOzBancoPine::TipoOcorrenciaToDescricao(tipo);
    return texto.isEmpty() ? QString::fromUtf8("Outras ocorrências") : texto;
}

QString RIDOzBancoOriginal::MontarCodigoBarras(const RIDOzTitulo &t) const
{
    if (OnlyNumber(t.NossoNumero()).toLongLong() == 0 || OnlyNumber(t.NossoNumero()) != t.NossoNumero())
        throw Exception(QStringLiteral("Banco ") + NomeNasMensagens() + QStringLiteral(":: Nosso Número não Informado"));
    return RIDOzBancoPine::MontarCodigoBarras(t);
}

// The file's operação (first title line, 26-37): compared with the configured one, as numbers, as
// the CNPJ is, unless the component takes the file's beneficiary.
QString RIDOzBancoOriginal::CodigoCedenteArquivo(const QString &, const QString &primeiro) const { return primeiro.mid(25, 12).trimmed(); }

void RIDOzBancoOriginal::ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &) const
{
    if (ca.CNPJCPF.isEmpty()) return;  // no title line: nothing of the beneficiary to compare
    const RIDOzBoleto &b = Boleto();
    ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    if (!b.LeCedenteRetorno && OnlyNumber(ca.CodigoCedente).toLongLong() != OnlyNumber(b.Cedente().Operacao).toLongLong())
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido ") + ca.CodigoCedente + QStringLiteral(" c:") + b.Cedente().Operacao);
}

const QList<CampoRetorno> &RIDOzBancoOriginal::CamposRetorno() const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {83, 3, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
    };
    return campos;
}

bool RIDOzBancoOriginal::LerCaracteristica(QChar c, RIDOzTitulo &t) const
{
    if (!c.isDigit()) return false;
    switch (c.unicode()) {
    case u'1': t.CaracTitulo = tcSimples; break;
    case u'2': t.CaracTitulo = tcVinculada; break;
    case u'3': t.CaracTitulo = tcCaucionada; break;
    case u'4': t.CaracTitulo = tcDescontada; break;
    default: break;
    }
    return true;
}

QString RIDOzBancoOriginal::EspecieRetorno(int codigo, const QString &atual) const
{
    switch (codigo) {
    case 1: return QStringLiteral("DM");
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("CH");
    case 4: return QStringLiteral("LC");
    case 5: return QStringLiteral("RC");
    case 8: return QStringLiteral("AS");
    case 12: return QStringLiteral("DS");
    case 31: return QStringLiteral("CC");
    case 99: return QStringLiteral("Outros");
    default: return atual;
    }
}

void RIDOzBancoOriginal::LerMotivos(const QString &linha, int, RIDOzTitulo &t) const
{
    const RIDOzTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
    if (tipo != toRetornoBaixaRejeitada && tipo != toRetornoInstrucaoRejeitada && tipo != toRetornoRegistroRecusado) return;
    for (int p = 377; p < 383; p += 2) {
        const QString codigo = linha.mid(p, 2);
        if (codigo == QLatin1String("00") || codigo.trimmed().isEmpty()) continue;
        t.MotivoRejeicaoComando.append(codigo);
        t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(tipo, codigo));
    }
}

void RegistrarBancoOriginal()
{
    RegistrarBanco(cobBancoOriginal, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoOriginal>(b); });
}
