/*
 * Declares Banco do Nordeste's rules as data and reads its return files. One shared, immutable
 * declaration is built on first use from the CNAB 400 header and detail records, the check-digit
 * rule, the barcode's free field and the slip texts; the constructor hands it to RIDOzBancoClass.
 * Field sources are lambdas that run when a record is written, taking title, beneficiary and line
 * counter from the ContextoRegistro. Going the other way, LerRetorno400 first proves that the file
 * belongs to this bank and beneficiary, then passes a column table and a callback for the flagged
 * motives to LerDetalhes400.
 */
#include "banking/banks/banconordeste.h"

#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zerosNordeste(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }
QString ddmmaaNordeste(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
// Going through a number drops leading zeros, so "0123" gives "123", and a text without digits
// gives "0" instead of an empty field.
QString numeroNordeste(const QString &s) { return QString::number(OnlyNumber(s).toLongLong()); }

RegistroCnab registroNordeste(const QString &nome, QList<CampoRegistro> campos)
{
    return RegistroCnab{nome, 400, true, std::move(campos), {}};
}

// The number is requested from ProximaLinha when the source runs, so this source must run once per
// record written. The header does not use it: its own number is the fixed "000001".
CampoRegistro sequenciaNordeste()
{
    return Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

// Occurrence types without a case of their own go out as "01", so a new command sent by this bank
// needs a case here or it will leave as "01" without any error.
QString comandoNordeste(RIDOzTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Matching ignores surrounding blanks, but a kind missing from the table is returned exactly as
// given. "DM" becomes "01", while a title that already carries "12" keeps "12".
QString especieNordeste(const QString &e)
{
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")}, {QStringLiteral("NS"), QStringLiteral("03")},
        {QStringLiteral("CS"), QStringLiteral("04")}, {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")},
    };
    return codigos.value(e.trimmed(), e);
}

// The column holds a percentage, so a fixed amount is converted first: a fine of 10 on a document
// of 500 gives 10 * 100 / 500 = 2, written as "2". Without MultaValorFixo the stored figure
// already is the percentage.
QString multaNordeste(const RIDOzTitulo &t)
{
    Decimal p = t.PercentualMulta;
    if (t.MultaValorFixo) {
        const Decimal valor = Decimal::fromCurrency(t.ValorDocumento());
        // A document value of zero yields a fine of zero, which keeps the division from running on
        // zero.
        p = valor > Decimal() ? p * Decimal::fromInt(100) / valor : Decimal();
    }
    return QString::number(static_cast<qlonglong>(p.wholeUnits()));
}

QList<RegistroCnab> cabecalho400Nordeste()
{
    // Start columns are 1-based and the second argument is the width; together the fields must
    // cover columns 1 to 400 without gap or overlap. For instance, the fixed text at column 80
    // with width 15 ends at 94 and the date starts at 95. Changing one width means moving its
    // neighbours. The bank number at columns 77 to 79 sits where LerRetorno400 also looks for it
    // in a return header.
    return {registroNordeste(QStringLiteral("Nordeste 400: header"), {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 15, QStringLiteral("COBRANCA")),
        Numerico(27, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
        Fixo(31, 2, QStringLiteral("00")),
        Numerico(33, 7, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()); }),
        Numerico(40, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito.left(1); }),
        Brancos(41, 6),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("004")), Fixo(80, 15, QStringLiteral("B. DO NORDESTE")),
        Texto(95, 6, QStringLiteral("data"), [](const ContextoRegistro &c) { return ddmmaaNordeste(c.execucao.Agora()); }),
        Brancos(101, 294), Fixo(395, 6, QStringLiteral("000001")),
    })};
}

QList<RegistroCnab> detalhe400Nordeste()
{
    // Builds a thirteen-column amount field. The getter f is captured by copy because the
    // resulting source lives on in the static declaration, long after this function has returned;
    // a reference would dangle.
    const auto centavos = [](int inicio, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f) {
        return Numerico(inicio, 13, nome, [f](const ContextoRegistro &c) { return TextoCentavos(f(*c.titulo)); }, true);
    };
    // Same tiling rule as the header, columns 1 to 400. The discount amount is written twice, at
    // 87 and at 180, from the same ValorDesconto, so a change to one normally concerns the other
    // as well.
    return {registroNordeste(QStringLiteral("Nordeste 400: título"), {
        Fixo(1, 1, QStringLiteral("1")), Brancos(2, 16),
        Numerico(18, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return numeroNordeste(c.cedente.Agencia()); }),
        Fixo(22, 2, QStringLiteral("00")),
        Numerico(24, 7, QStringLiteral("conta"), [](const ContextoRegistro &c) { return numeroNordeste(c.cedente.Conta()); }),
        Numerico(31, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito.left(1); }),
        Numerico(32, 2, QStringLiteral("multa"), [](const ContextoRegistro &c) { return multaNordeste(*c.titulo); }, true),
        Brancos(34, 4),
        Texto(38, 25, QStringLiteral("seu número"), [](const ContextoRegistro &c) { return c.titulo->SeuNumero; }),
        Numerico(63, 7, QStringLiteral("nosso número"), [](const ContextoRegistro &c) { return c.titulo->NossoNumero(); }, true),
        Texto(70, 1, QStringLiteral("dígito do nosso número"), [](const ContextoRegistro &c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }),
        Fixo(71, 16, QString(16, u'0')),
        centavos(87, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        Brancos(100, 8),
        Texto(108, 1, QStringLiteral("carteira"), [](const ContextoRegistro &c) {
            // The letter depends on the beneficiary's settings, not on the title's Carteira: a
            // simple title is "1" when the bank issues the slip and "4" otherwise, a linked one
            // "2" or "5". Other kinds are "I" whoever issues it.
            const bool banco = c.cedente.ResponEmissao == tbBancoEmite;
            switch (c.cedente.CaracTitulo) {
            case tcSimples: return banco ? QStringLiteral("1") : QStringLiteral("4");
            case tcVinculada: return banco ? QStringLiteral("2") : QStringLiteral("5");
            default: return QStringLiteral("I");
            } }),
        Texto(109, 2, QStringLiteral("comando"), [](const ContextoRegistro &c) { return comandoNordeste(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("número do documento"), [](const ContextoRegistro &c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return ddmmaaNordeste(c.titulo->Vencimento()); }),
        centavos(127, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Fixo(140, 7, QStringLiteral("0000000")), Brancos(147, 1),
        Texto(148, 2, QStringLiteral("espécie"), [](const ContextoRegistro &c) { return especieNordeste(c.titulo->EspecieDoc); }),
        Texto(150, 1, QStringLiteral("aceite"), [](const ContextoRegistro &c) { return c.titulo->Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return ddmmaaNordeste(c.titulo->DataDocumento); }),
        Texto(157, 4, QStringLiteral("instruções"), [](const ContextoRegistro &c) {
            // Two blank instructions give "0000"; otherwise each takes two positions, so "5" and
            // "12" become "0512".
            const QString i1 = c.titulo->Instrucao1.trimmed(), i2 = c.titulo->Instrucao2.trimmed();
            return i1.isEmpty() && i2.isEmpty() ? QStringLiteral("0000") : zerosNordeste(i1, 2) + zerosNordeste(i2, 2); }),
        centavos(161, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return RIDOzBancoClass::ValorMoraJurosDia(t); }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](const ContextoRegistro &c) {
            // A discount date before 1 January 2000 counts as not set and is written as zeros. The
            // year has only two digits in the file, so an unset date would otherwise look like a
            // real one.
            const TDateTime d = c.titulo->DataDesconto;
            return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaNordeste(d); }),
        centavos(180, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        centavos(193, QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF; }),
        centavos(206, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](const ContextoRegistro &c) {
            // Anyone who is neither an individual nor a company is sent as "99".
            const int p = c.titulo->Sacado().Pessoa;
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }),
        Texto(235, 40, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(315, 12, QStringLiteral("complemento"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Complemento; }),
        Texto(327, 8, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return c.titulo->Sacado().CEP; }),
        Texto(335, 15, QStringLiteral("cidade"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](const ContextoRegistro &c) { return c.titulo->Sacado().UF; }),
        Texto(352, 40, QStringLiteral("mensagem"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(0); }),
        // Two positions: a term of 100 days or more is refused instead of widening the record.
        Numerico(392, 2, QStringLiteral("dias de protesto"), [](const ContextoRegistro &c) {
            // A term of zero or less is written as "99", not as "00"; a term of 5 is written as 5.
            const int d = c.titulo->DiasDeProtesto();
            return d >= 1 ? QString::number(d) : QStringLiteral("99"); }, true),
        Fixo(394, 1, QStringLiteral("0")),
        sequenciaNordeste(),
    })};
}

std::shared_ptr<const DeclaracaoBanco> declaracaoNordeste()
{
    // The lambda runs once, when the function is first called, and the language makes that
    // initialisation thread-safe. Later calls return the same const object, so nothing that varies
    // by beneficiary or title may be stored in it; such values reach the lambdas below as
    // arguments.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoNordeste");
        p.Nome = QStringLiteral("Banco do Nordeste");
        p.Numero = 4;
        p.Digito = 3;
        p.TamanhoMaximoNossoNum = 7;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        RegraDigito r;
        r.final = 8;
        d->digitoNossoNumero = r;
        // Only the nosso número enters the check digit, without agency or account.
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            // The free field of the barcode has 25 positions: 4 agency, 7 account, 1 account
            // digit, 7 nosso número, 1 check digit, 2 operation type and the closing "000". Agency
            // 12, account 3456-7 and number 0000123 in carteira "04" start "0012" "0003456" "7"
            // "0000123", then the check digit, "21" and "000". The sum holds only while the number
            // has seven characters and the operation type two.
            return zerosNordeste(OnlyNumber(c.Agencia()), 4) + zerosNordeste(OnlyNumber(c.Conta()), 7) + zerosNordeste(c.ContaDigito.left(1), 1) + t->NossoNumero() +
                   b.CalcularDigitoVerificador(*t) + RIDOzBancoNordeste::CarteiraToTipoOperacao(t->Carteira()) + QStringLiteral("000");
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        // Gives for example "1234 / 0056789-0"; the title parameter is unnamed because the text
        // depends on the beneficiary alone.
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + QStringLiteral(" / ") + c.Conta() + u'-' + c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("MontarCampoCarteira"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
            return RIDOzBancoNordeste::CarteiraToTipoOperacao(t->Carteira());
        });
        // The detail records come before the header in the argument list. Both have the same type,
        // so swapping them would still compile.
        d->layouts.append(LayoutEscrito(c400, detalhe400Nordeste(), cabecalho400Nordeste()));
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("nordeste"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoNordeste::RIDOzBancoNordeste(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoNordeste()) {}

// The comparison is exact: "04" gives "21", but "4" without its zero matches nothing and comes
// back unchanged. The free field and the printed carteira both use this result, so bar code and
// slip agree.
QString RIDOzBancoNordeste::CarteiraToTipoOperacao(const QString &carteira)
{
    if (carteira == QLatin1String("01") || carteira == QLatin1String("04")) return QStringLiteral("21");
    if (carteira == QLatin1String("02") || carteira == QLatin1String("05")) return QStringLiteral("41");
    if (carteira == QLatin1String("06")) return QStringLiteral("31");
    if (carteira == QLatin1String("I")) return QStringLiteral("51");
    return carteira;
}

QString RIDOzBancoNordeste::MotivoRejeicaoColuna(int coluna) const
{
    static const QHash<int, QString> textos = {
        {1, QStringLiteral("Falta valor do IOC.")}, {2, QStringLiteral("Não permite desconto/ abatimento.")},
        {3, QStringLiteral("Código do serviço inválido")}, {17, QStringLiteral("Falta Valor do Título.")},
        {18, QStringLiteral("Vencimento Inválido.")}, {22, QStringLiteral("Data Desconto Posterior ao Vencimento.")},
        {38, QStringLiteral("Proibido Protestar.")}, {46, QStringLiteral("Proibido Taxa – Multa p/ Correspondente.")},
        {76, QStringLiteral("Nosso número/ dígito com erro.")}, {77, QStringLiteral("Dias vencidos superior ao prazo de devolução.")},
    };
    // Column 280 is motive 1 and column 356 is motive 77. Column 282 gives 282 - 279 = 3, hence
    // "03-Código do serviço inválido"; a motive in range but not in the table, such as 4, gives
    // "04-Motivo 04 da tabela do banco.". Columns outside the range give an empty text.
    const int motivo = coluna - 279;
    if (motivo < 1 || motivo > 77) return {};
    return QString::number(motivo).rightJustified(2, u'0') + u'-' +
           textos.value(motivo, QStringLiteral("Motivo %1 da tabela do banco.").arg(motivo, 2, 10, QLatin1Char('0')));
}

QString RIDOzBancoNordeste::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // The table is asked with the unpadded code. When it has no text the code is padded for the
    // fallback, so 5 reads "05 - Outros Motivos".
    const QString texto = Tabela().Motivo(tipo, QString::number(codigo));
    if (!texto.isEmpty()) return texto;
    return QString::number(codigo).rightJustified(2, u'0').left(2) + QStringLiteral(" - Outros Motivos");
}

void RIDOzBancoNordeste::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    // value() returns an empty line when the file is too short, so the slices below need no check
    // of the line count.
    const QString header = linhas.value(0), primeira = linhas.value(1);
    // The fallback of -1 cannot equal the bank number, so an empty or unreadable header is refused
    // here, before anything is stored in leitura.
    if (LeituraRetorno::Inteiro(header.mid(76, 3), -1) != Numero())
        throw Exception(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());

    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(46, 30).trimmed();
    ca.Agencia = header.mid(26, 4).trimmed();
    ca.Conta = header.mid(32, 7).trimmed();
    ca.ContaDigito = header.mid(39, 1);
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(108, 5));
    // Day "00" marks a date that was not filled in, and the field of leitura is then left as it
    // was.
    if (header.mid(94, 2) != QLatin1String("00")) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    if (header.mid(119, 2) != QLatin1String("00")) leitura.DataCreditoLanc = leitura.DataDDMMAA(header.mid(119, 6));
    const int inscricao = LeituraRetorno::Inteiro(primeira.mid(1, 2));
    // Type 11 takes the eleven digits at columns 7 to 17, other types the fourteen at columns 4 to
    // 17; the two slices end at the same column.
    ca.CNPJCPF = inscricao == 11 ? primeira.mid(6, 11) : primeira.mid(3, 14);
    ca.TipoInscricao = inscricao == 1 || inscricao == 11 ? pFisica : pJuridica;
    // Runs before the details are read, so a mismatch stops the reading before titles are created.
    // The document comes from the second line, and an empty text is passed when that line is not a
    // detail, as in a file without titles.
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, primeira.startsWith(u'1') ? OnlyNumber(ca.CNPJCPF) : QString());

    using L = LeituraCampo;
    // Columns are 1-based, as in the remittance: the nosso número is at 63 with width 7 in both
    // directions. The list is static and shared by successive readings, so its lambdas capture
    // nothing and get title, value and reader as arguments; capturing leitura would leave a
    // dangling reference for the next file.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.SeuNumero = v.texto; }},
        {117, 10, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.NumeroDocumento = v.texto; }},
        {111, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataOcorrencia = v.data; }},
        {147, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {176, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrasDespesas = v.valor; }},
        {215, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {267, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorMoraJuros = v.valor; }},
        {63, 7, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {108, 1, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setCarteira(v.texto); }},
    };
    // Relies on LerDetalhes400 having set the title's occurrence before it calls back, because the
    // meaning of columns 296 to 301 depends on it.
    LerDetalhes400(*this, leitura, campos, [this, &leitura](RIDOzTitulo &t, const QString &linha, int) {
        const bool liquidado = t.OcorrenciaOriginal.Tipo == toRetornoLiquidado;
        // A "1" at a column flags its motive. For a paid title columns 296 to 301 are skipped, as
        // a "1" inside the date would otherwise be reported as one of the motives 17 to 22. The
        // index p - 1 turns the column into an offset, and the line must reach column 356.
        for (int p = 280; p <= 356; ++p) {
            if (liquidado && p >= 296 && p <= 301) continue;  // the credit date
            if (linha.at(p - 1) == u'1') t.DescricaoMotivoRejeicaoComando.append(MotivoRejeicaoColuna(p));
        }
        // The same six columns are read as a date only for a paid title, and zeros leave
        // DataCredito untouched.
        if (liquidado && LeituraRetorno::Inteiro(linha.mid(295, 6)) > 0) t.DataCredito = leitura.DataDDMMAA(linha.mid(295, 6));
    });
}

void RegistrarBancoNordeste()
{
    // Stores a factory, not an object: a call creates a new bank for the given owner and passes
    // ownership to the caller, while the declaration behind it stays shared.
    RegistrarBanco(cobBancoDoNordeste, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoNordeste>(owner); });
}
