/*
 * Builds the fields, records and readers that bank classes combine into their CNAB 240 and 400
 * files. The functions returning fields or records only describe them: their lambdas run later,
 * against the context or title handed over, so sequences, counters and the clock are read when a
 * record is written and not when the list is built. On reading, a header function checks the bank
 * and fills the file's beneficiary, then a line loop creates the titles and hands each line to the
 * caller's reader. Field positions count from 1 and mid() from 0, so position 144 is read with
 * mid(143).
 */
#include "banking/banks/comum.h"

#include <algorithm>

#include "banking/core/boleto.h"
#include "platform/virautil.h"

// The exception is returned, not thrown: the caller writes the throw. The title's place in the
// list goes into the identification that opens the message.
ERegistroCnab RecusaTitulo(const ContextoRegistro &c, const QString &texto)
{
    return ERegistroCnab(IdentificarTitulo(c.titulo, c.boleto.ListadeBoletos().IndexOf(c.titulo)) + QStringLiteral(": ") + texto);
}

// `titulo` must hold at least one character, since its first one is compared on the detail lines.
// Both texts are captured by copy, so the selector may outlive the arguments.
SeletorLinha SeletorSegmentos(const QString &titulo, const QString &complementos)
{
    return [titulo, complementos](const QString &linha) {
        // Position 8 is the record type and position 14 the segment. A line too short for its type
        // gives a null character and ends as Desconhecida instead of being indexed past its end.
        const QChar registro = linha.size() > 7 ? linha[7] : QChar();
        if (registro == u'1' || registro == u'5') return TipoLinhaRetorno::Ignorar;
        if (registro != u'3' || linha.size() < 14) return TipoLinhaRetorno::Desconhecida;
        const QChar segmento = linha[13];
        if (segmento == titulo[0]) return TipoLinhaRetorno::Titulo;
        // The title's segment is tested first, so a letter present in both texts starts a title. A
        // blank segment is never a complement, even if `complementos` contains a blank. With "T"
        // and "U", a type "3" line with "U" at 14 is a Complemento and one with "Y" is
        // Desconhecida.
        if (segmento != u' ' && complementos.contains(segmento)) return TipoLinhaRetorno::Complemento;
        return TipoLinhaRetorno::Desconhecida;
    };
}

void ConferirBancoDoArquivo(const RIDOzBancoClass &banco, const LeituraRetorno &leitura, int inicio)
{
    // `inicio` counts from 1: 77 reads the indexes 76 to 78. The throw comes before any title is
    // made, as the header functions call this first.
    if (!leitura.BancosAceitos.contains(LeituraRetorno::Inteiro(leitura.Linhas().value(0).mid(inicio - 1, 3), -1)))
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + banco.Nome());
}

// An unknown code does not refuse the title: it keeps the type the bank's own conversion gave, and
// that type also goes into the note, so it has to be set before the table is asked.
void DefinirOcorrenciaLida(const RIDOzBancoClass &banco, int codigo, RIDOzTitulo &t, LeituraRetorno &leitura)
{
    t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(codigo);
    bool achou = false;
    // With no table declared `achou` stays false, so every code read is noted.
    if (banco.Declaracao().tabela) banco.Declaracao().tabela->CodOcorrenciaToTipo(leitura.Layout, codigo, &achou);
    if (!achou)
        leitura.Avisar(leitura.LinhaAtual, leitura.AvisoOcorrencia(banco, codigo, t.OcorrenciaOriginal.Tipo));
}

// Rounds before the whole number is taken, so the fraction is not simply cut: 2.5 gives "250", and
// 1.237 gives 123.7 and then "124".
QString PercentualX100(const Decimal &percentual)
{
    return QString::number(static_cast<qlonglong>((percentual * 100).roundTo(0).wholeUnits()));
}

// Only a text with "%1" gets the number, so a motive with its own text comes back unchanged. Code
// 7 with 2 digits is written "07"; code 123 stays "123", because rightJustified pads without
// cutting.
QString DescricaoMotivo(const TabelaCodigos &tabela, RIDOzTipoOcorrencia tipo, int codigo, int digitos)
{
    QString texto = tabela.Motivo(tipo, codigo);
    if (!texto.contains(QLatin1String("%1"))) return texto;
    return texto.replace(QLatin1String("%1"), QString::number(codigo).rightJustified(digitos, u'0'));
}

void LerSegmentos240(LeituraRetorno &leitura, const SeletorLinha &seletor, const LeitorLinha &titulo,
                     const LeitorLinha &complemento, QStringList *falhas)
{
    const LinhasRetorno &linhas = leitura.Linhas();
    int linhaTitulo = -1;     // index of the last title's line
    bool falhou = false;      // the last title failed: its complements are skipped
    // Runs a reader under the failure policy. Without `falhas` the exception leaves the whole loop
    // and reading stops. With it, a failing complement drops the title just as a failing title
    // line does, since the last title is the one being filled in both cases.
    const auto ler = [&](const LeitorLinha &leitor, RIDOzTitulo &t, const QString &linha) {
        if (!falhas) return leitor(t, linha);
        try {
            leitor(t, linha);
        } catch (const Exception &) {
            leitura.DescartarUltimoTitulo();
            // `linhaTitulo` is an index: a title at index 2 is noted as " - Linhas 2 e 3",
            // although LinhaAtual, which counts from 1, is 3 for that same line.
            falhas->append(QStringLiteral(" - Linhas %1 e %2").arg(linhaTitulo).arg(linhaTitulo + 1));
            falhou = true;
        }
    };
    // Starts after the file header and stops before the last line, the file trailer. Written as i
    // + 1 < size, the test also ends at once for a file of two lines or fewer.
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        const TipoLinhaRetorno tipo = seletor(linha);
        if (tipo == TipoLinhaRetorno::Ignorar) continue;
        if (tipo == TipoLinhaRetorno::Titulo) {
            // Set before the reader runs, because a failure inside it already needs this title's
            // index. Clearing `falhou` ends the skipping that an earlier failed title began.
            linhaTitulo = i;
            falhou = false;
            ler(titulo, *leitura.NovoTitulo(), linha);
        } else if (tipo != TipoLinhaRetorno::Complemento) {
            leitura.Avisar(i + 1, QStringLiteral("registro \"%1\" desconhecido, ignorado").arg(linha.mid(7, 1) + linha.mid(13, 1)));
        } else if (falhou) {
            // After a discard, the last title is no longer the one these lines belong to. Without
            // this branch a segment U could write its amounts into the title read before the
            // failed one.
            continue;
        } else if (RIDOzTitulo *t = leitura.UltimoTitulo()) {
            // The same title stays the target until the next title line, so several complements in
            // a row fill it one after the other.
            ler(complemento, *t, linha);
        } else {
            leitura.Avisar(i + 1, QStringLiteral("segmento %1 antes de qualquer segmento T, ignorado").arg(linha.mid(13, 1)));
        }
    }
}

void LerDetalhes400(LeituraRetorno &leitura, const FuncaoLeve<bool(const QString &)> &ehTitulo, const LeitorLinha &titulo,
                    const FuncaoLeve<bool(const QString &)> &outra)
{
    const LinhasRetorno &linhas = leitura.Linhas();
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        // The title exists before `titulo` reads the line, and no exception is caught here. A
        // reader that wants to go on after a bad line has to catch the exception and discard the
        // title itself. `outra` is asked only about lines that are not titles, and may be empty.
        if (ehTitulo(linha))
            titulo(*leitura.NovoTitulo(), linha);
        else if (!outra || !outra(linha))
            leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
    }
}

QList<CampoRegistro> InicioSegmento240(const QString &bancoLoteTipo, const QString &letra)
{
    // The sequence is asked for as each record is written, so one list serves all titles, and the
    // numbers follow the order in which the segments are written.
    return {
        Fixo(1, 8, bancoLoteTipo),
        Numerico(9, 5, QStringLiteral("sequência no lote"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximoSequencial()); }, true),
        Fixo(14, 1, letra), Brancos(15, 1),
        Texto(16, 2, QStringLiteral("movimento"), [](const ContextoRegistro &c) {
            return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
    };
}

// Each segment of the title is declared with its own `k`, which the lambda copies. `movimento`
// lets the bank choose the command code instead of deriving it from the title's occurrence as
// InicioSegmento240 does.
QList<CampoRegistro> InicioSegmentoDoTitulo240(const QString &bancoLoteTipo, const QString &letra, int k, FonteCampo movimento)
{
    return {
        Fixo(1, 8, bancoLoteTipo),
        Numerico(9, 5, QStringLiteral("sequência"), [k](const ContextoRegistro &c) { return QString::number(c.execucao.SequenciaDoTitulo(3, k, 0)); }, true),
        Fixo(14, 1, letra), Brancos(15, 1),
        Texto(16, 2, QStringLiteral("movimento"), std::move(movimento)),
    };
}

QList<CampoRegistro> NumeroDataRemessa240()
{
    using C = const ContextoRegistro &;
    return {
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
    };
}

QList<CampoRetorno> CamposSegmentoU240()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Eight amounts of 15 positions fill 18 to 137 (18 + 8 × 15 = 138) and two dates of 8 end at
    // 153, with no gap. CamposSegmentoU240RecebidoPago finds the received amount by its start at
    // 93, so moving that field means changing the function too.
    return {
        {18, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {33, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {48, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {63, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {78, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorPago = v.valor; }},
        {93, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {108, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {123, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
        {138, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {146, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
}

QList<CampoRetorno> CamposValores400()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // The single amount at 254 fills both the received and the paid value. Positions 127 to 146
    // and 166 to 214 are left out, so a bank that has something to read there adds its own fields.
    return {
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {147, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
    };
}

QList<CampoRegistro> CamposPagadorQ240(FonteCampo tipo)
{
    using C = const ContextoRegistro &;
    return {
        Texto(18, 1, QStringLiteral("tipo do pagador"), std::move(tipo)),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return VIRaUtil::OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(34, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado.trimmed(); }),
        Texto(74, 40, QStringLiteral("endereço"), [](C c) {
            // Each part is joined with one blank even when a part is empty, so an address without
            // a number has two blanks before the complement.
            const RIDOzSacado &s = c.titulo->Sacado(); return s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento; }),
        Texto(114, 15, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro.trimmed(); }),
        Numerico(129, 8, QStringLiteral("CEP"), [](C c) { return VIRaUtil::OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(137, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade.trimmed(); }),
        Texto(152, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
    };
}

QList<CampoRegistro> ContaBeneficiario240(int inicio)
{
    using C = const ContextoRegistro &;
    // A digit made only of blanks counts as empty. The digits are text fields, so one that is a
    // letter is kept, while agency and account are reduced to their digits.
    const auto ouZero = [](const QString &s) { return s.trimmed().isEmpty() ? QStringLiteral("0") : s.trimmed(); };
    // With `inicio` 53 the agency takes 53-57, its digit 58, the account 59-70 and its digit 71,
    // the same places LerContaCabecalho240 reads from a return.
    return {
        Numerico(inicio, 5, QStringLiteral("agência"), [](C c) { return VIRaUtil::OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(inicio + 5, 1, QStringLiteral("dígito da agência"), [ouZero](C c) { return ouZero(c.cedente.AgenciaDigito); }),
        Numerico(inicio + 6, 12, QStringLiteral("conta"), [](C c) { return VIRaUtil::OnlyNumber(c.cedente.Conta()); }, true),
        Texto(inicio + 18, 1, QStringLiteral("dígito da conta"), [ouZero](C c) { return ouZero(c.cedente.ContaDigito); }),
    };
}

QList<CampoRegistro> GeracaoArquivo240()
{
    using C = const ContextoRegistro &;
    // The date at 144 and the number at 158 lie where LerCabecalhoRetorno240 looks for them in a
    // return header.
    return {
        Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Numerico(164, 3, QStringLiteral("versão do layout"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
    };
}

QList<CampoRegistro> InicioTrailerLote240(const QString &bancoLoteTipo)
{
    using C = const ContextoRegistro &;
    // The counters hold their final values only once the batch's details are written, so this
    // record must come after them. Six segments for two titles give 8 records and 2 titles.
    return {
        Fixo(1, 8, bancoLoteTipo), Brancos(9, 9),
        // Every record of the batch, its header and trailer included.
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Numerico(24, 6, QStringLiteral("títulos"), [](C c) { return QString::number(c.execucao.QtdRegsCobranca); }, true),
        Numerico(30, 17, QStringLiteral("valor dos títulos"), [](C c) { return TextoCentavos(c.execucao.VlrRegsCobranca); }, true),
    };
}

// A default TDateTime() stands for "no date"; anything not later than it gives zeros too, keeping
// the field at its full width.
QString Data6OuZeros(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }
QString Data8OuZeros(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }

RegraDigito RegraRestoComoDigito()
{
    RegraDigito r;
    r.inicial = 9;
    r.final = 2;
    // Each remainder from 0 to 10 has its own entry, so none is left without a digit. For "123"
    // the sum is 3×9 + 2×8 + 1×7 = 50, remainder 6, digit "6"; for "6" it is 54, remainder 10,
    // digit "0".
    for (int i = 0; i <= 9; ++i) r.porResto.insert(i, QString::number(i));
    r.porResto.insert(10, QStringLiteral("0"));
    return r;
}

QList<CampoRegistro> DescontoIofAbatimento400()
{
    using C = const ContextoRegistro &;
    // Ends at 218, so Pagador400, which starts at 219, can follow directly in a record.
    return {
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
    };
}

QList<CampoRegistro> Pagador400()
{
    using C = const ContextoRegistro &;
    return {
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) {
            const RIDOzPessoa p = c.titulo->Sacado().Pessoa;
            // Any kind of payer other than a person or a company gives "00", so the field always
            // has two characters.
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("00"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 37, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Brancos(272, 3),
    };
}

CampoRegistro Sequencia400()
{
    // The number is taken while the record is written, so each record may hold this field only
    // once and the records must be produced in file order.
    return Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

RegistroCnab Trailer400Simples(const QString &nome)
{
    // The widths add up to the whole line: 1 + 393 + 6 = 400.
    return RegistroCnab{nome, 400, true, {Fixo(1, 1, QStringLiteral("9")), Brancos(2, 393), Sequencia400()}, {}};
}

QList<CampoRegistro> InicioTrailerArquivo240(const QString &bancoLoteTipo)
{
    using C = const ContextoRegistro &;
    // One batch is fixed here, so a file with more batches cannot use these fields. The 4 added
    // are the headers and trailers of the batch and of the file: six segments give 8 records in
    // the batch and 10 in the file.
    return {
        Fixo(1, 8, bancoLoteTipo), Brancos(9, 9), Fixo(18, 6, QStringLiteral("000001")),
        Numerico(24, 6, QStringLiteral("registros do arquivo"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 4); }, true),
    };
}

CedenteArquivo &LerCabecalhoRetorno400(const RIDOzBancoClass &banco, LeituraRetorno &leitura)
{
    leitura.LinhaAtual = 1;
    ConferirBancoDoArquivo(banco, leitura, 77);
    CedenteArquivo &ca = leitura.Cedente;
    // Reached only when the bank was accepted. The reference returned is the read's own
    // beneficiary, so what the bank's reader adds to it is kept in the read.
    ca.lido = true;
    ca.Nome = leitura.Linhas().value(0).mid(46, 30).trimmed();
    return ca;
}

// `base` is a copy, so the record it was made from stays unchanged and can serve other banks.
RegistroCnab ComCampos(RegistroCnab base, const QString &nome, const QList<CampoRegistro> &novos)
{
    base.nome = nome;
    // Two fields overlap when each starts no later than the other ends. An overlapped base field
    // goes away whole: a new field at 37 removes a base field of 30 to 40, and the positions 30-36
    // and 38-40 must then be covered by other new fields.
    const auto sobrepoe = [&novos](const CampoRegistro &f) {
        return std::any_of(novos.begin(), novos.end(), [&f](const CampoRegistro &n) { return n.inicio <= f.fim() && f.inicio <= n.fim(); });
    };
    // Removing has to come before adding, or the new fields would match themselves and be removed
    // as well. Overlaps among the new fields are not looked for.
    base.campos.removeIf(sobrepoe);
    base.campos += novos;
    std::stable_sort(base.campos.begin(), base.campos.end(), [](const CampoRegistro &a, const CampoRegistro &b) { return a.inicio < b.inicio; });
    return base;
}

LayoutBanco LayoutEscrito(RIDOzLayoutRemessa layout, QList<RegistroCnab> detalhe, QList<RegistroCnab> cabecalho,
                          QList<RegistroCnab> rodape)
{
    LayoutBanco l;
    l.layout = layout;
    // Any layout other than c240 is given 400 columns.
    l.largura = layout == c240 ? 240 : 400;
    l.escreve = true;
    l.cabecalho = std::move(cabecalho);
    l.detalhe = std::move(detalhe);
    l.rodape = std::move(rodape);
    return l;
}

CedenteArquivo &LerCabecalhoRetorno240(const RIDOzBancoClass &banco, LeituraRetorno &leitura)
{
    leitura.LinhaAtual = 1;
    ConferirBancoDoArquivo(banco, leitura, 1);
    // Held in a local string because the views below point into it and need it alive.
    const QString header = leitura.Linhas().value(0);
    leitura.DataArquivo = LeituraRetorno::DataDDMMAAAA(QStringView(header).mid(143, 8));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(QStringView(header).mid(157, 6));
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(72, 30).trimmed();
    // Anything but "1", a blank included, is taken as a company.
    ca.TipoInscricao = header.mid(17, 1) == QLatin1String("1") ? pFisica : pJuridica;
    return ca;
}

void LerContaCabecalho240(const QString &header, CedenteArquivo &ca)
{
    ca.Agencia = header.mid(52, 5).trimmed();
    ca.AgenciaDigito = header.mid(57, 1).trimmed();
    ca.Conta = header.mid(58, 12).trimmed();
    ca.ContaDigito = header.mid(70, 1).trimmed();
}

void MotivosSegmentoT240(const RIDOzBancoClass &banco, const QString &linha, RIDOzTitulo &t)
{
    // The indexes 213, 215, 217, 219 and 221 are the five slots of two characters. The title's
    // occurrence type must be set before this call, because the same motive number is described by
    // occurrence. A "00" is not blank and is kept.
    for (int p = 213; p <= 221; p += 2) {
        const QString m = linha.mid(p, 2);
        if (m.trimmed().isEmpty()) continue;
        t.MotivoRejeicaoComando.append(m);
        t.DescricaoMotivoRejeicaoComando.append(banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, LeituraRetorno::Inteiro(m)));
    }
}

QList<CampoRetorno> CamposSegmentoU240RecebidoPago()
{
    QList<CampoRetorno> u = CamposSegmentoU240();
    // The field at 93 is replaced in this copy of the list by a second reading of 78, so one
    // amount lands in both values: "000000000012345" gives 123.45 as paid and as received.
    for (CampoRetorno &c : u)
        if (c.inicio == 93)
            c = {78, 15, LeituraCampo::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; }};
    return u;
}

QList<CampoRetorno> CamposSegmentoT240Valores()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    return {
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
}

QList<CampoRegistro> MultaSegmentoR240(FonteCampo valor, bool semDataZeros)
{
    using C = const ContextoRegistro &;
    // The three fields share this test, so code, date and figure agree on whether there is a fine.
    // A fixed amount is also held in PercentualMulta; MultaValorFixo tells the two apart.
    const auto multa = [](const RIDOzTitulo &t) { return t.PercentualMulta > Decimal(); };
    if (!valor) valor = [](C c) { return PercentualX100(c.titulo->PercentualMulta); };
    return {
        Texto(66, 1, QStringLiteral("código da multa"), [multa](C c) {
            return !multa(*c.titulo) ? QStringLiteral("0") : c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [multa, semDataZeros](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The order decides: no fine gives no date, then the title's own date counts, and only
            // without one does `semDataZeros` choose between zeros and the due date plus one. A 2%
            // fine without a date on a title due on the 10th gives "2", the 11th and "200".
            const TDateTime d = !multa(t) ? TDateTime() : t.DataMulta > TDateTime() ? t.DataMulta : semDataZeros ? TDateTime() : t.Vencimento().addDays(1);
            return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }),
        Numerico(75, 15, QStringLiteral("multa"), [multa, valor](C c) { return multa(*c.titulo) ? valor(c) : QString(); }, true),
    };
}
