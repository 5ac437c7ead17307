#include "banking/banks/bancobanestes.h"

#include "banking/banks/asbace.h"
#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

const RIDOzBancoBanestes &banestes(C c) { return static_cast<const RIDOzBancoBanestes &>(c.banco); }
QString data8Banestes(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
QString data6Banestes(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }
QString comandoBanestes(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
QString mensagemBanestes(C c, int n) { return c.titulo->Mensagem.value(n - 1); }
QString nossoNumeroBanestes(C c) { return c.titulo->NossoNumero() + c.banco.CalcularDigitoVerificador(*c.titulo); }
bool protestaBanestes(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }
bool descontoSemData(RIDOzTipoDesconto t) { return t == tdNaoConcederDesconto || t == tdCancelamentoDesconto; }
QString inscricao240Banestes(RIDOzPessoa p) { return p == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }

// The fine held as an amount (MultaValorFixo: the title's CodigoMulta starts as an amount and no one
// sets it) takes the amount code; its figure, rate or amount, times 100.
bool multaEmValorBanestes(const RIDOzTitulo &t) { return t.MultaValorFixo; }

QString carteiraArquivoBanestes(C c)
{
    const QString k = RIDOzBancoBanestes::CodigoCarteira(c.titulo->Carteira());
    if (k.isEmpty())
        throw RecusaTitulo(c, QStringLiteral("a carteira \"%1\" não tem código nos arquivos do Banestes").arg(c.titulo->Carteira()));
    return k;
}

// The interest code of the title, else by its interest (1 an amount a day, 2 a rate a month, 3 none).
QString codigoMoraBanestes(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    const QString k = t.CodigoMora().trimmed();
    return k.isEmpty() ? b.DefineCodigoMoraJuros(t) : k.left(1);
}

QString jurosP240Banestes(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    const QString k = codigoMoraBanestes(c.banco, t);
    if (k == QLatin1String("1")) return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(t));
    if (k == QLatin1String("2")) return PercentualX100(RIDOzBancoClass::TaxaMoraJurosMes(t));
    return QStringLiteral("0");
}

QString especie240Banestes(const QString &e)
{
    static const char *const lista[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP",
                                        "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD"};
    for (int i = 0; i < 24; ++i)
        if (e == QLatin1String(lista[i])) return QString::number(i + 1).rightJustified(2, u'0');
    return QStringLiteral("99");
}

QString baixaBanestes(const RIDOzTitulo &t) { return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento() ? QStringLiteral("1") : QStringLiteral("2"); }

QString protesto240Banestes(const RIDOzTitulo &t)
{
    switch (t.CodigoNegativacao) {
    case cnProtestarCorrido: return QStringLiteral("1");
    case cnProtestarUteis: return QStringLiteral("2");
    case cnNaoProtestar: return QStringLiteral("3");
    case cnCancelamento: return QStringLiteral("9");
    default: return QStringLiteral("0");
    }
}

QList<CampoRegistro> contaCabecalhoBanestes(int inicio)
{
    return {
        Fixo(inicio, 5, QStringLiteral("00000")), Brancos(inicio + 5, 1),
        Numerico(inicio + 6, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Fixo(inicio + 18, 1, QStringLiteral("0")),
    };
}

QList<RegistroCnab> cabecalho240Banestes()
{
    RegistroCnab a{QStringLiteral("Banestes 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("02100000")), Brancos(9, 9)}, {}};
    a.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricao240Banestes(c.cedente.TipoInscricao()); }),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Brancos(33, 20),
    };
    a.campos += contaCabecalhoBanestes(53);
    a.campos += QList<CampoRegistro>{
        Fixo(72, 1, QStringLiteral("0")),
        Texto(73, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(103, 30, QStringLiteral("BANESTES")), Brancos(133, 10),
    };
    a.campos += GeracaoArquivo240();
    a.campos += QList<CampoRegistro>{Fixo(167, 5, QStringLiteral("00000")), Fixo(172, 7, QStringLiteral("REMESSA")), Brancos(179, 62)};

    RegistroCnab l{QStringLiteral("Banestes 240: header de lote"), 240, false, {Fixo(1, 13, QStringLiteral("02100011R01  "))}, {}};
    l.campos += QList<CampoRegistro>{
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricao240Banestes(c.cedente.TipoInscricao()); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Brancos(34, 20),
    };
    l.campos += contaCabecalhoBanestes(54);
    l.campos += QList<CampoRegistro>{
        Brancos(73, 1),
        Texto(74, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Zeros(200, 8), Brancos(208, 33),
    };
    return {a, l};
}

QString segmentoDe(const char *letra) { return QStringLiteral("Banestes 240: segmento ") + QLatin1String(letra); }

RegistroCnab segmentoPBanestes()
{
    RegistroCnab r{segmentoDe("P"), 240, false, InicioSegmento240(QStringLiteral("02100013"), QStringLiteral("P")), {}};
    r.campos += QList<CampoRegistro>{
        Fixo(18, 5, QStringLiteral("00000")), Brancos(23, 1),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Fixo(36, 1, QStringLiteral("0")), Brancos(37, 1),
        Numerico(38, 10, QStringLiteral("nosso número"), nossoNumeroBanestes, true),
        Brancos(48, 10),
        Texto(58, 1, QStringLiteral("carteira"), carteiraArquivoBanestes),
        Fixo(59, 1, QStringLiteral("1")), Brancos(60, 1),
        Texto(61, 1, QStringLiteral("emissão"), [](C c) {
            return c.cedente.ResponEmissao == tbCliEmite ? QStringLiteral("2") : c.cedente.ResponEmissao == tbBancoEmite ? QStringLiteral("1") : QStringLiteral("4"); }),
        Texto(62, 1, QStringLiteral("distribuição"), [](C c) { return c.titulo->CarteiraEnvio == tceCedente ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return data8Banestes(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(101, 6, QStringLiteral("000000")),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return especie240Banestes(c.titulo->EspecieDoc.trimmed()); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return data8Banestes(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) { return codigoMoraBanestes(c.banco, *c.titulo); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            return codigoMoraBanestes(c.banco, *c.titulo) == QLatin1String("3") ? QStringLiteral("00000000") : data8Banestes(c.titulo->DataMoraJuros); }),
        Numerico(127, 15, QStringLiteral("juros"), jurosP240Banestes, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            return descontoSemData(c.titulo->TipoDesconto) ? QStringLiteral("00000000") : data8Banestes(c.titulo->DataDesconto); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return protesto240Banestes(*c.titulo); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) { return QString::number(c.titulo->DiasDeProtesto()); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) { return baixaBanestes(*c.titulo); }),
        Numerico(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            return QString::number(baixaBanestes(t) == QLatin1String("1") ? DiasEntre(t.Vencimento(), t.DataBaixa) : 0); }, true),
        Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQBanestes()
{
    RegistroCnab r{segmentoDe("Q"), 240, false, InicioSegmento240(QStringLiteral("02100013"), QStringLiteral("Q")), {}};
    r.campos += CamposPagadorQ240([](C c) { return inscricao240Banestes(c.titulo->Sacado.Pessoa); });
    r.campos += QList<CampoRegistro>{
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            // no guarantor: "0", whatever the person type holds
            const RIDOzSacadoAvalista &a = c.titulo->Sacado.SacadoAvalista;
            if (OnlyNumber(a.CNPJCPF).isEmpty()) return QStringLiteral("0");
            return a.Pessoa == pFisica ? QStringLiteral("1") : a.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("0"); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado.SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado.SacadoAvalista.NomeAvalista; }),
        Fixo(210, 3, QStringLiteral("000")), Brancos(213, 6), Fixo(219, 4, QStringLiteral("0000")), Brancos(223, 18),
    };
    // the street alone: the layout has no room for the number and complement of the shared field
    return ComCampos(r, segmentoDe("Q"), {Texto(74, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado.Logradouro; })});
}

RegistroCnab segmentoRBanestes()
{
    RegistroCnab r{segmentoDe("R"), 240, false, InicioSegmento240(QStringLiteral("02100013"), QStringLiteral("R")), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("código do desconto 2"), [](C c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto2); }),
        Texto(19, 8, QStringLiteral("data do desconto 2"), [](C c) {
            return descontoSemData(c.titulo->TipoDesconto2) ? QStringLiteral("00000000") : data8Banestes(c.titulo->DataDesconto2); }),
        Numerico(27, 15, QStringLiteral("desconto 2"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto2); }, true),
        Zeros(42, 24),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) { return multaEmValorBanestes(*c.titulo) ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return data8Banestes(c.titulo->DataMulta); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true),
        Brancos(90, 10),
        Texto(100, 40, QStringLiteral("mensagem 1"), [](C c) { return mensagemBanestes(c, 1); }),
        Texto(140, 40, QStringLiteral("mensagem 2"), [](C c) { return mensagemBanestes(c, 2); }),
        Brancos(180, 20), Zeros(200, 16), Brancos(216, 1), Zeros(217, 15), Brancos(232, 9),
    };
    return r;
}

RegistroCnab segmentoSBanestes()
{
    RegistroCnab r{segmentoDe("S"), 240, false, InicioSegmento240(QStringLiteral("02100013"), QStringLiteral("S")), {}};
    r.campos += Fixo(18, 1, QStringLiteral("3"));
    r.campos += Texto(19, 40, QStringLiteral("mensagem 1"), [](C c) { return mensagemBanestes(c, 1); });
    r.campos += Texto(59, 40, QStringLiteral("mensagem 2"), [](C c) { return mensagemBanestes(c, 2); });
    r.campos += Texto(99, 40, QStringLiteral("mensagem 3"), [](C c) { return mensagemBanestes(c, 3); });
    r.campos += Texto(139, 40, QStringLiteral("mensagem 4"), [](C c) { return mensagemBanestes(c, 4); });
    r.campos += Texto(179, 40, QStringLiteral("mensagem 5"), [](C c) { return mensagemBanestes(c, 5); });
    r.campos += Brancos(219, 22);
    return r;
}

// The portfolios of the run: "01" discounted, "13" or any carteira numbered 3 pledged, the rest simple.
enum class CarteiraBanestes { Simples, Caucionada, Descontada };
CarteiraBanestes tipoCarteiraBanestes(const QString &k)
{
    if (k.trimmed() == QLatin1String("01")) return CarteiraBanestes::Descontada;
    bool ok = false;
    const int n = k.trimmed().toInt(&ok);
    if (k.trimmed() == QLatin1String("13") || (ok && n == 3)) return CarteiraBanestes::Caucionada;
    return CarteiraBanestes::Simples;
}

ExecucaoRemessa::TotalCarteira totalBanestes(C c, CarteiraBanestes tipo)
{
    ExecucaoRemessa::TotalCarteira s;
    for (auto it = c.execucao.PorCarteira.cbegin(); it != c.execucao.PorCarteira.cend(); ++it)
        if (tipoCarteiraBanestes(it.key()) == tipo) {
            s.quantidade += it.value().quantidade;
            s.valor += it.value().valor;
        }
    return s;
}

QList<CampoRegistro> carteiraTrailerBanestes(int inicio, CarteiraBanestes tipo, const QString &nome)
{
    return {
        Numerico(inicio, 6, QStringLiteral("títulos em ") + nome, [tipo](C c) { return QString::number(totalBanestes(c, tipo).quantidade); }, true),
        Numerico(inicio + 6, 17, QStringLiteral("valor em ") + nome, [tipo](C c) { return TextoCentavos(totalBanestes(c, tipo).valor); }, true),
        Fixo(inicio + 23, 3, QStringLiteral("000")),
    };
}

QList<RegistroCnab> rodape240Banestes()
{
    RegistroCnab l{QStringLiteral("Banestes 240: trailer de lote"), 240, false, {Fixo(1, 8, QStringLiteral("02100015")), Brancos(9, 9)}, {}};
    l.campos += Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true);
    l.campos += carteiraTrailerBanestes(24, CarteiraBanestes::Simples, QStringLiteral("cobrança simples"));
    l.campos += Zeros(50, 26);
    l.campos += carteiraTrailerBanestes(76, CarteiraBanestes::Caucionada, QStringLiteral("cobrança caucionada"));
    l.campos += carteiraTrailerBanestes(102, CarteiraBanestes::Descontada, QStringLiteral("cobrança descontada"));
    l.campos += Brancos(128, 113);
    // one batch and the records of the file, which the bank's own trailer left as zeros
    RegistroCnab a{QStringLiteral("Banestes 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("02199999")), {}};
    a.campos += QList<CampoRegistro>{Zeros(30, 6), Brancos(36, 205)};
    return {l, a};
}

// CNAB 400
RegistroCnab cabecalho400Banestes()
{
    RegistroCnab r{QStringLiteral("Banestes 400: header"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 26, QStringLiteral("01REMESSA01COBRANCA")),
        Numerico(27, 11, QStringLiteral("código da conta"), [](C c) { return banestes(c).CodigoConta400(); }, true),
        Brancos(38, 9),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 18, QStringLiteral("021BANESTES")),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Brancos(101, 294), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

QString instrucoes400Banestes(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    if (protestaBanestes(t)) {
        const int dias = DiasEntre(t.Vencimento(), t.DataProtesto());
        if (dias > 99) throw RecusaTitulo(c, QStringLiteral("o valor \"%1\" do campo dias de protesto não cabe em 2 posições").arg(dias));
        return QStringLiteral("P6") + QString::number(dias).rightJustified(2, u'0');
    }
    const auto dois = [&c](const QString &s, const char *nome) {
        const QString v = s.trimmed().rightJustified(2, u'0');
        if (v.size() > 2) throw RecusaTitulo(c, QStringLiteral("o valor \"%1\" do campo %2 não cabe em 2 posições").arg(v, QLatin1String(nome)));
        return v;
    };
    return dois(t.Instrucao1, "instrução 1") + dois(t.Instrucao2, "instrução 2");
}

QString agencia400Banestes(C c, bool agencia)
{
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite:
    case tbBancoNaoReemite: return agencia ? QStringLiteral("00501") : QStringLiteral("01");
    case tbBancoEmite:
    case tbBancoReemite: return agencia ? QStringLiteral("00000") : QStringLiteral("21");
    default: throw RecusaTitulo(c, QStringLiteral("a emissão escolhida não tem código no CNAB 400 do Banestes"));
    }
}

RegistroCnab detalhe400Banestes()
{
    RegistroCnab r{QStringLiteral("Banestes 400: detalhe"), 400, true, {Fixo(1, 1, QStringLiteral("1"))}, {}};
    r.campos += QList<CampoRegistro>{
        Texto(2, 2, QStringLiteral("tipo de inscrição"), [](C c) {
            return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(18, 11, QStringLiteral("código da conta"), [](C c) { return banestes(c).CodigoConta400(); }, true),
        Brancos(29, 9),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Numerico(63, 10, QStringLiteral("nosso número"), nossoNumeroBanestes, true),
        Texto(73, 1, QStringLiteral("multa"), [](C c) { return c.titulo->PercentualMulta > Decimal() ? QStringLiteral("1") : QStringLiteral("0"); }),
        // the layout has no amount code: a fine held as an amount is written as its rate
        Numerico(74, 9, QStringLiteral("percentual da multa"), [](C c) { return PercentualX100(RIDOzBancoBradesco::MultaPercentual(*c.titulo)); }, true),
        Brancos(83, 6), Fixo(89, 4, QStringLiteral("0000")),
        Texto(93, 1, QStringLiteral("tipo do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado.SacadoAvalista;
            if (a.CNPJCPF.trimmed().isEmpty()) return QStringLiteral("0");
            return a.Pessoa == pFisica ? QStringLiteral("1") : a.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }),
        Numerico(94, 14, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado.SacadoAvalista.CNPJCPF); }, true),
        Texto(108, 1, QStringLiteral("carteira"), carteiraArquivoBanestes),
        Texto(109, 2, QStringLiteral("comando"), comandoBanestes),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return data6Banestes(c.titulo->Vencimento()); }),
        Fixo(127, 3, QStringLiteral("000")),
        Numerico(130, 10, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 3, QStringLiteral("021")),
        Texto(143, 5, QStringLiteral("agência cobradora"), [](C c) { return agencia400Banestes(c, true); }),
        Texto(148, 2, QStringLiteral("emissão"), [](C c) { return agencia400Banestes(c, false); }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return data6Banestes(c.titulo->DataDocumento); }),
        Texto(157, 4, QStringLiteral("instruções"), instrucoes400Banestes),
        Texto(161, 1, QStringLiteral("tipo dos juros"), [](C c) { return c.titulo->CodigoMoraJuros == cjValorDia ? QStringLiteral("0") : QStringLiteral("1"); }),
        // "0" an amount a day, "1" a rate a month
        Numerico(162, 12, QStringLiteral("juros"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            return t.CodigoMoraJuros == cjValorDia ? TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(t)) : PercentualX100(RIDOzBancoClass::TaxaMoraJurosMes(t)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            const TDateTime d = c.titulo->DataDesconto;
            return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : data6Banestes(d); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) {
            const RIDOzPessoa p = c.titulo->Sacado.Pessoa;
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado.CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("nome do pagador"), [](C c) { return c.titulo->Sacado.NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado.Logradouro + c.titulo->Sacado.Numero; }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado.Bairro; }),
        // the CEP's eight digits (a hyphen would push its last digit out)
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado.CEP); }),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado.Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado.UF; }),
        Texto(352, 40, QStringLiteral("mensagem"), [](C c) { return mensagemBanestes(c, 1); }),
        Fixo(392, 3, QStringLiteral("000")),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return r;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoBanestes()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBanestes");
        p.Numero = 21;
        p.Digito = 3;
        p.Nome = QStringLiteral("Banestes");
        p.TamanhoMaximoNossoNum = 8;
        p.TamanhoAgencia = 3;
        p.TamanhoConta = 11;
        p.TamanhoCarteira = 2;
        p.LayoutVersaoArquivo = 40;
        p.LayoutVersaoLote = 40;
        p.CodigosMoraAceitos = QStringLiteral("01239");
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoBanestes &>(b).CalcularCampoASBACE(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            return b.Cedente().Agencia() + u'/' + b.Cedente().Conta();
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("banestes"));
        d->layouts.append(LayoutEscrito(c400, {detalhe400Banestes()}, {cabecalho400Banestes()}));
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPBanestes(), segmentoQBanestes(), segmentoRBanestes(), segmentoSBanestes()},
                                         cabecalho240Banestes(), rodape240Banestes());
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

// The two digits: modulus 11, weights 2 to 13 from the right, 0 for remainders 0 and 1, the second
// over the number and the first.
RegraDigito regraBanestes()
{
    RegraDigito r;
    r.inicial = 2;
    r.final = 13;
    r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("0")}};
    return r;
}

QString especie240LidaBanestes(int n)
{
    static const char *const lista[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP",
                                        "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD"};
    if (n >= 1 && n <= 24) return QLatin1String(lista[n - 1]);
    return n == 32 ? QStringLiteral("BDP") : QString();
}

QString especie400LidaBanestes(const QString &s)
{
    if (s.trimmed().isEmpty()) return QStringLiteral("99");
    switch (LeituraRetorno::Inteiro(s)) {
    case 1: case 21: return QStringLiteral("DM");
    case 2: case 22: return QStringLiteral("NP");
    case 3: case 23: return QStringLiteral("NS");
    case 4: case 24: return QStringLiteral("CS");
    case 5: case 25: return QStringLiteral("RC");
    case 10: case 30: return QStringLiteral("LC");
    case 11: case 31: return QStringLiteral("DS");
    default: return QStringLiteral("DV");
    }
}

RIDOzPessoa pessoaLidaBanestes(const QString &c)
{
    return c == QLatin1String("1") ? pFisica : c == QLatin1String("2") ? pJuridica : pOutras;
}

}  // namespace

RIDOzBancoBanestes::RIDOzBancoBanestes(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBanestes()) {}

QString RIDOzBancoBanestes::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    static const RegraDigito r = regraBanestes();
    const QString nn = t.NossoNumero();
    const QString d1 = r.digito(nn);
    return d1 + r.digito(QString(nn + d1));
}

QString RIDOzBancoBanestes::CalcularCampoASBACE(const RIDOzTitulo &t) const
{
    const QString modalidade = Cedente().Modalidade.isEmpty() ? QStringLiteral("4") : Cedente().Modalidade;
    return FecharChaveASBACE(t.NossoNumero().left(8) + Cedente().Conta().trimmed().left(11) + modalidade + QStringLiteral("021"), Nome());
}

QString RIDOzBancoBanestes::GetASBACE(const RIDOzTitulo &t) const { return AgruparChaveASBACE(CalcularCampoASBACE(t)); }

QString RIDOzBancoBanestes::CodigoConta400() const
{
    return OnlyNumber(Cedente().Conta().trimmed().mid(1, 11) + Cedente().ContaDigito.trimmed());
}

QString RIDOzBancoBanestes::CodigoCarteira(const QString &carteira)
{
    bool ok = false;
    const int n = carteira.trimmed().toInt(&ok);
    if (!ok || n < 1) return {};
    if (n == 11) return QStringLiteral("1");
    if (n == 13) return QStringLiteral("3");
    return n <= 9 ? QString::number(n) : QString();
}

QString RIDOzBancoBanestes::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo);
}

void RIDOzBancoBanestes::LerRetorno240(LeituraRetorno &leitura) const
{
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    ca.CNPJCPF = header.mid(17, 1) == QLatin1String("1") ? header.mid(21, 11) : header.mid(18, 14);
    ca.Conta = QString::number(LeituraRetorno::Inteiro(header.mid(58, 12)));
    // the header has no agency, convênio or account digit: the configured ones stay
    ca.Agencia = Cedente().Agencia();
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    ca.ContaDigito = Cedente().ContaDigito;
    ca.Convenio = Cedente().Convenio;
    if (!b.LeCedenteRetorno) {
        if (OnlyNumber(ca.CNPJCPF).toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
            throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido."));
        if (OnlyNumber(header.mid(58, 12)).toLongLong() != OnlyNumber(Cedente().Conta()).toLongLong())
            throw Exception(QStringLiteral("Conta do arquivo inválida."));
    }
    // A remittance (its batch header with "R") is not read as a return.
    const QStringList &linhas = leitura.Linhas();
    for (int i = 1; i < linhas.size(); ++i)
        if (linhas[i].size() == 240 && linhas[i].at(7) == u'1' && linhas[i].at(8) != u'T') {
            leitura.LinhaAtual = i + 1;
            throw Exception(b.NomeArqRetorno + QStringLiteral(" não é um arquivo de retorno."));
        }

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    static const QList<CampoRetorno> camposT = {
        {38, 8, L::Texto, false, [](T &t, const V &v, R &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {149, 40, L::Texto, false, [](T &t, const V &v, R &) { t.Sacado.NomeSacado = v.texto; }},
        {222, 2, L::Inteiro, false, [](T &t, const V &v, R &) { t.EspecieDoc = especie240LidaBanestes(v.inteiro); }},
    };
    static const QList<CampoRetorno> camposU = CamposSegmentoU240();
    const LayoutBanco &l = *Layout(c240);
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            t.Sacado.Pessoa = pessoaLidaBanestes(linha.mid(132, 1));
            t.Sacado.CNPJCPF = t.Sacado.Pessoa == pFisica ? linha.mid(137, 11) : t.Sacado.Pessoa == pJuridica ? linha.mid(134, 14) : linha.mid(133, 15).trimmed();
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            // four motives: 222-223 hold the species
            for (int p = 213; p <= 219; p += 2) {
                const QString m = linha.mid(p, 2);
                if (m.trimmed().isEmpty()) continue;
                t.MotivoRejeicaoComando.append(m);
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, LeituraRetorno::Inteiro(m)));
            }
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); });
}

void RIDOzBancoBanestes::LerRetorno400(LeituraRetorno &leitura) const
{
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    const QString header = leitura.Linhas().value(0), primeira = leitura.Linhas().value(1);
    // The header's account code is the account from its second digit and the account's digit; it
    // has no agency: the configured one stays.
    const QString codigoConta = OnlyNumber(header.mid(26, 11)).rightJustified(11, u'0');
    ca.Conta = codigoConta.left(10);
    ca.ContaDigito = codigoConta.right(1);
    ca.Agencia = Cedente().Agencia();
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    ca.CodigoCedente = Cedente().CodigoCedente;
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    const bool fisica = LeituraRetorno::Inteiro(primeira.mid(1, 2)) == 1;
    ca.TipoInscricao = fisica ? pFisica : pJuridica;
    ca.CNPJCPF = fisica ? primeira.mid(6, 11) : primeira.mid(3, 14);
    if (!b.LeCedenteRetorno) {
        if (OnlyNumber(ca.CNPJCPF).toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
            throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // against the account code the remittance writes, not the bare account
        if (codigoConta.toLongLong() != CodigoConta400().toLongLong())
            throw Exception(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; t.DataCredito = v.data; t.DataBaixa = v.data; }},
        {174, 2, L::Texto, false, [](T &t, const V &v, R &) { t.EspecieDoc = especie400LidaBanestes(v.texto); }},
        {147, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {156, 10, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorPago = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {63, 8, L::Texto, false, [](T &t, const V &v, R &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {108, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {83, 2, L::Texto, false, [](T &t, const V &v, R &) { t.CodigoLiquidacao = v.texto; }},
    };
    LerDetalhes400(*this, leitura, campos, [this](RIDOzTitulo &t, const QString &linha, int) {
        t.ValorRecebido = t.ValorPago - t.ValorDespesaCobranca;
        for (int p = 318; p <= 326; p += 2) {
            QString m = linha.mid(p, 2);
            if (m.trimmed().isEmpty()) m = QStringLiteral("00");
            t.MotivoRejeicaoComando.append(m);
            if (m != QLatin1String("00"))
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, LeituraRetorno::Inteiro(m)));
        }
    });
}

void RegistrarBancoBanestes()
{
    RegistrarBanco(cobBanestes, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBanestes>(b); });
}
