/*
 * Declares BTG Pactual's CNAB 240 layout as lists of fixed-width records and registers the bank. A
 * remittance runs from the file and batch headers through segments P, Q, R and S of the titles to
 * the two trailers; R and S are written only when a title has something for them, and they split
 * its message lines between them. Some column blocks come from shared helpers, one from the
 * Citibank class, and further declarations from the Bradesco family, over which this file puts its
 * own providers. For returns it declares the T and U segments and how to cut their lines, and CNAB
 * 400 is refused in both directions.
 */
#include "banking/banks/bancobtgpactual.h"

#include "banking/banks/bancocitibank.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Returned as the refusal of a remittance layout and thrown by the return reader.
const QString kSem400BTG = QStringLiteral("Não permitido para o layout CNAB400 deste banco.");

// An unset date becomes eight zeros, which keeps the field numeric and at its width.
QString dataBTG(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }

QString inscricaoBTG(C c)
{
    switch (c.cedente.TipoInscricao()) {
    case pFisica: return QStringLiteral("1");
    case pJuridica: return QStringLiteral("2");
    // There is no neutral code to fall back on, so a beneficiary of another kind stops the
    // remittance. Both headers use this function, so the failure comes before a title is written.
    default: throw ERegistroCnab(QStringLiteral("O tipo de inscrição do beneficiário não tem código no CNAB 240 do banco %1").arg(c.banco.NomeNasMensagens()));
    }
}

QString caracteristicaBTG(C c)
{
    switch (c.titulo->CaracTitulo) {
    case tcVinculada: return QStringLiteral("2");
    case tcCaucionada: return QStringLiteral("3");
    case tcDescontada: return QStringLiteral("4");
    case tcVendor: return QStringLiteral("5");
    // Simple billing and whatever is not listed above share code 1, so a new kind of title goes
    // out as 1 until it gets its own case.
    default: return QStringLiteral("1");
    }
}

QString descontoBTG(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    // An amount with a date gives 2 for a percentage up to that date and 1 for other kinds of
    // discount. An amount without a date gives 3 whatever its kind, and no amount gives 0.
    if (t.ValorDesconto > Currency() && t.DataDesconto > TDateTime())
        return t.TipoDesconto == tdPercentualAteDataInformada ? QStringLiteral("2") : QStringLiteral("1");
    return t.ValorDesconto > Currency() ? QStringLiteral("3") : QStringLiteral("0");
}

// Used by both the protest code and the day count so that they agree: code 1 goes with a count
// above zero and code 3 with 0. A protest date equal to the due date does not count.
bool protestaBTG(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }

// Write-off days: for a registration whose limit or write-off date comes after the due date.
QString diasBaixaBTG(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    // The later of the two dates wins, so either one may be unset.
    const TDateTime ate = t.DataLimitePagto > t.DataBaixa ? t.DataLimitePagto : t.DataBaixa;
    // Empty text turns into three blanks, because the field is declared blank-filled. That covers
    // commands other than 01 and titles whose dates do not pass the due date.
    if (c.banco.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) != QLatin1String("01") || !(ate > t.Vencimento())) return QString();
    // The zeros are added by hand for the same reason: due on 10 March with a limit of 9 April
    // gives 30 days, written 030.
    return QString::number(DiasEntre(t.Vencimento(), ate)).rightJustified(3, u'0');
}

// Message lines from `primeira` (0-based), `quantas` of 40 characters each.
QString mensagemBTG(const RIDOzTitulo &t, int primeira, int quantas)
{
    QString r;
    // A line past the end of the list reads as empty and becomes 40 blanks, and a longer line is
    // cut at 40. The result is therefore exactly 40 times the count: 80 for segment R, 200 for
    // segment S.
    for (int i = primeira; i < primeira + quantas; ++i) r += t.Mensagem.value(i).leftJustified(40, u' ', true);
    return r;
}

QList<CampoRegistro> beneficiarioBTG(int tipo, int tamanhoCnpj)
{
    // The file header has 14 columns for the document and the batch header 15, so from column 18
    // the agency falls at 53 or 54. The block ends 18 columns further on, at 72 or 73 less one for
    // the next field: 71 and 72.
    const int a = tipo + 1 + tamanhoCnpj + 20;  // the agency's position
    return {
        Texto(tipo, 1, QStringLiteral("tipo de inscrição"), inscricaoBTG),
        Numerico(tipo + 1, tamanhoCnpj, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(tipo + 1 + tamanhoCnpj, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio; }),
        Numerico(a, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(a + 5, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }),
        Numerico(a + 6, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(a + 18, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
    };
}

QList<RegistroCnab> cabecalhoBTG()
{
    // The opening literal is bank 208, batch 0000 and record type 0. The bank number is written
    // out in these literals, apart from the one in the profile, so the two have to agree.
    RegistroCnab a{QStringLiteral("BTG 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("20800000")), Brancos(9, 9)}, {}};
    a.campos += beneficiarioBTG(18, 14);
    a.campos += QList<CampoRegistro>{
        Brancos(72, 1), Texto(73, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(103, 30, QStringLiteral("BANCO BTG PACTUAL S.A.")), Brancos(133, 10)};
    // The shared block has to fill columns 143 to 166, between the blanks before it and the fixed
    // text at 167.
    a.campos += GeracaoArquivo240();
    a.campos += QList<CampoRegistro>{Fixo(167, 5, QStringLiteral("01600")), Brancos(172, 69)};
    // Batch 0001 is fixed here, in the segments and in the batch trailer, so a remittance holds a
    // single batch.
    RegistroCnab l{QStringLiteral("BTG 240: header de lote"), 240, false, {Fixo(1, 13, QStringLiteral("20800011R01  "))}, {}};
    l.campos += QList<CampoRegistro>{
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1)};
    // One column more for the document than in the file header, which moves every later field of
    // the block by one.
    l.campos += beneficiarioBTG(18, 15);
    l.campos += QList<CampoRegistro>{
        Texto(73, 1, QStringLiteral("dígito da agência e conta"), [](C c) { return c.cedente.DigitoVerificadorAgenciaConta; }),
        Texto(74, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80), Zeros(184, 8),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Zeros(200, 8), Brancos(208, 33)};
    return {a, l};
}

RegistroCnab segmentoPBTG()
{
    // The shared start covers columns 1 to 17, with record type 3 and the segment letter; the
    // fields added below begin at 18.
    RegistroCnab r{QStringLiteral("BTG 240: segmento P"), 240, false, InicioSegmento240(QStringLiteral("20800013"), QStringLiteral("P")), {}};
    r.campos += QList<CampoRegistro>{
        Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Brancos(23, 1),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(36, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Brancos(37, 1),
        Texto(38, 20, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }),
        Texto(58, 1, QStringLiteral("característica"), caracteristicaBTG),
        Texto(59, 1, QStringLiteral("carteira"), [](C c) { return c.cedente.TipoCarteira == tctSimples ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(60, 1, QStringLiteral("documento"), [](C c) { return c.cedente.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(61, 1, QStringLiteral("emissão"), [](C c) { return c.cedente.ResponEmissao == tbBancoEmite ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(62, 1, QStringLiteral("distribuição"), [](C c) { return c.cedente.IdentDistribuicao == tbBancoDistribui ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return dataBTG(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(101, 5), Brancos(106, 1),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) {
            bool achou = false;
            const QString e = c.banco.Declaracao().tabela->Especie(c240, c.titulo->EspecieDoc.trimmed().toUpper(), &achou);
            // A kind missing from the table is sent as 99, so an unknown species does not stop the
            // title.
            return achou ? e : QStringLiteral("99"); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return dataBTG(c.titulo->DataDocumento); }),
        // the title's own code, else the one its figure calls for ("1" an amount a day, "2" a rate a month, "3" none)
        Texto(118, 1, QStringLiteral("código da mora"), [](C c) {
            const QString m = c.titulo->CodigoMora().trimmed();
            // A code made only of blanks counts as missing. Of a longer code just the first
            // character is sent, since the field has one column.
            return m.isEmpty() ? c.banco.DefineCodigoMoraJuros(*c.titulo) : m.left(1); }),
        Texto(119, 8, QStringLiteral("data da mora"), [](C c) {
            // The stored date goes out only with interest above zero.
            return c.titulo->ValorMoraJuros > Currency() ? dataBTG(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // Conversion to a daily amount happens only when the title brings no code and the
            // bank's rule arrives at 1. With a code of its own, even 1, the title's figure is sent
            // as stored.
            const bool dia = t.CodigoMora().trimmed().isEmpty() && c.banco.DefineCodigoMoraJuros(t) == QLatin1String("1");
            return TextoCentavos(dia ? RIDOzBancoClass::ValorMoraJurosDia(t) : t.ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), descontoBTG),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            // A discount without a date gives zeros here, which goes with code 3 in the column
            // before.
            return c.titulo->ValorDesconto > Currency() ? dataBTG(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return protestaBTG(*c.titulo) ? QStringLiteral("1") : QStringLiteral("3"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            // Due on 10 March with protest on 15 March gives 5 days. The field has two columns, so
            // the count has to stay within 99.
            return QString::number(protestaBTG(*c.titulo) ? DiasEntre(c.titulo->Vencimento(), c.titulo->DataProtesto()) : 0); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento() ? QStringLiteral("1") : QStringLiteral("2"); }),
        CampoRegistro{225, 3, FormatoCampo::Brancos, QStringLiteral("dias da baixa"), diasBaixaBTG, {}, true},
        Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQBTG()
{
    RegistroCnab r{QStringLiteral("BTG 240: segmento Q"), 240, false, InicioSegmento240(QStringLiteral("20800013"), QStringLiteral("Q")), {}};
    // Borrowed from Citibank, this block must cover columns 18 to 209, because the zeros below
    // start at 210. A change to it there changes this bank's segment too.
    r.campos += RIDOzBancoCitiBank::PagadorAvalistaQ240();
    r.campos += QList<CampoRegistro>{Zeros(210, 23), Brancos(233, 8)};
    return r;
}

RegistroCnab segmentoRBTG()
{
    RegistroCnab r{QStringLiteral("BTG 240: segmento R"), 240, false, InicioSegmento240(QStringLiteral("20800013"), QStringLiteral("R")), {}};
    r.campos += QList<CampoRegistro>{
        Fixo(18, 1, QStringLiteral("0")), Zeros(19, 23), Fixo(42, 1, QStringLiteral("0")), Zeros(43, 23),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            // PercentualMulta holds the figure for both kinds of fine, so MultaValorFixo alone
            // separates an amount (1) from a rate (2), and this code tells how to read the value
            // at column 75.
            const RIDOzTitulo &t = *c.titulo;
            return !(t.PercentualMulta > Decimal()) ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        // an empty fine date is zeros
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) {
            return c.titulo->PercentualMulta > Decimal() ? dataBTG(c.titulo->DataMulta) : QStringLiteral("00000000"); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true),
        Brancos(90, 10),
        Texto(100, 80, QStringLiteral("mensagem"), [](C c) { return mensagemBTG(*c.titulo, 0, 2); }),
        Brancos(180, 61),
    };
    // A title with neither a fine nor a message has no segment R. A message alone is enough to
    // write it, with fine code 0 and a zero date.
    r.escrever = [](C c) { return c.titulo->PercentualMulta > Decimal() || !c.titulo->Mensagem.isEmpty(); };
    return r;
}

RegistroCnab segmentoSBTG()
{
    RegistroCnab r{QStringLiteral("BTG 240: segmento S"), 240, false, InicioSegmento240(QStringLiteral("20800013"), QStringLiteral("S")), {}};
    r.campos += QList<CampoRegistro>{
        Fixo(18, 1, QStringLiteral("2")),
        Texto(19, 200, QStringLiteral("mensagem"), [](C c) { return mensagemBTG(*c.titulo, 2, 5); }),
        Brancos(219, 22),
    };
    // One or two lines fit in segment R, so this segment starts with the third. With three lines
    // it carries that one and four blank ones.
    r.escrever = [](C c) { return c.titulo->Mensagem.size() > 2; };
    return r;
}

QList<RegistroCnab> rodapeBTG()
{
    RegistroCnab l{QStringLiteral("BTG 240: trailer de lote"), 240, false, InicioTrailerLote240(QStringLiteral("20800015")), {}};
    l.campos += QList<CampoRegistro>{Zeros(47, 69), Brancos(116, 125)};
    // Columns 24 to 29 belong to the shared start, so appending another field would claim them
    // twice; ComCampos is what puts zeros there for this bank.
    l = ComCampos(l, l.nome, {Zeros(24, 6)});
    RegistroCnab a{QStringLiteral("BTG 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("20899999")), {}};
    a.campos += QList<CampoRegistro>{Zeros(30, 6), Brancos(36, 205)};
    // The batch is closed before the file, so the order of this list matters.
    return {l, a};
}

std::shared_ptr<const DeclaracaoBanco> declaracaoBTG()
{
    // Built on first use and shared by every instance of this bank, which is why the lambdas take
    // the bank and the title as arguments.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBTGPactual");
        p.Numero = 208;
        p.Digito = 1;
        p.Nome = QStringLiteral("BTG Pactual");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoNumeroDocumento = 20;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        p.DensidadeGravacao = QStringLiteral("01600");
        p.ModuloMultiplicadorFinal = 7;
        p.LayoutVersaoLote = 60;
        p.LayoutVersaoArquivo = 103;
        // Runs before the inserts below, since inserting under an existing key replaces its value:
        // where a name is already declared by the family, this bank's version has to come last.
        RIDOzBancoFamiliaBradesco::DeclararQuadro(*d);
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // Going through a number normalises the carteira to three digits: "17" and "017" both
            // give 017, and an empty one gives 000.
            return QString::number(OnlyNumber(t->Carteira()).toInt()).rightJustified(3, u'0') + u'/' + t->NossoNumero() + u'-' +
                   b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            // Only the last four characters of the agency are shown, so 00050 appears as 0050.
            return b.Cedente().Agencia().right(4) + u'/' + b.Cedente().CodigoCedente;
        });
        d->inteiros.insert(QStringLiteral("DefinePosicaoNossoNumeroRetorno:c240"), 47);
        d->provedoresLinha.insert(QStringLiteral("DefineDataOcorrencia"), [](const RIDOzBancoClass &, const QString &linha) {
            // Cuts eight digits starting at column 159 less one, that is index 157, into day,
            // month and year: 05032025 becomes 05/03/2025.
            return linha.mid(157, 2) + u'/' + linha.mid(159, 2) + u'/' + linha.mid(161, 4);
        });
        // the document number ends where the due date begins
        d->provedoresLinha.insert(QStringLiteral("DefineNumeroDocumentoRetorno"), [](const RIDOzBancoClass &, const QString &linha) {
            // Index 58 is column 59, so the fifteen characters end at column 73.
            return linha.mid(58, 15);
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("febraban"));
        // The segments are listed in the order P, Q, R, S, with the headers and trailers given
        // apart from them.
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPBTG(), segmentoQBTG(), segmentoRBTG(), segmentoSBTG()}, cabecalhoBTG(), rodapeBTG());
        // Returns use other segments than the remittance: T and U together describe one title, so
        // the reader needs this selector to pair them.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoBTGPactual::RIDOzBancoBTGPactual(RIDOzBanco *owner) : RIDOzBancoFamiliaBradesco(owner, declaracaoBTG()) {}

// Only CNAB 400 gets a text; for another layout the empty result means no refusal.
QString RIDOzBancoBTGPactual::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c400 ? kSem400BTG : QString(); }

void RIDOzBancoBTGPactual::LerRetorno400(LeituraRetorno &) const { throw Exception(kSem400BTG); }

void RegistrarBancoBTGPactual()
{
    // Each call creates a new object for the given owner, and the caller receives its ownership
    // through the unique_ptr.
    RegistrarBanco(cobBTGPactual, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBTGPactual>(b); });
}
