/*
 * Turns one title into the finished texts that a slip shows. MontarCamposBoleto first asks the
 * bank object for the barcode, the digitable line and the other bank-coded fields, then fills the
 * rest through the small formatting functions above it, which keep no state.
 * preencherOutrosLayouts runs near the end because several of its texts are built from fields
 * already stored in the same CamposBoleto. An Exception raised while the bank's fields are built
 * is thrown again with the title named, whereas a company logo that can't be read just leaves its
 * field empty.
 */
#include "banking/print/conteudo.h"

#include "banking/core/boletofc.h"
#include "platform/exception.h"
#include "platform/virautil.h"

#include <QFile>
#include <QFileInfo>

namespace ConteudoBoleto {

// The number is padded to three digits and a check digit above 9 becomes X: 1 and 9 give "001-9".
QString NumeroBanco(int numero, int digito)
{
    return QString::number(numero).rightJustified(3, u'0') + u'-' + (digito > 9 ? QStringLiteral("X") : QString::number(digito));
}

// The trailing space is part of the label, so callers append the number directly; LinhaAvalista
// trims it and adds its own.
QString RotuloDocumento(RIDOzPessoa pessoa)
{
    if (pessoa == pFisica) return QStringLiteral("CPF: ");
    if (pessoa == pJuridica) return QStringLiteral("CNPJ: ");
    return QStringLiteral("DOC.: ");
}

QString LinhaBeneficiario(const RIDOzCedente &c)
{
    return c.Nome + QStringLiteral(" - ") + RotuloDocumento(c.TipoInscricao()) + c.CNPJCPF();
}

QString Data(TDateTime d)
{
    return d > TDateTime() ? d.toQDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A title that has its own processing date keeps it; `hoje` only fills in for an unset one, so a
// reprint on another day can show a different date.
QString DataProcessamento(const RIDOzTitulo &t, const QDate &hoje)
{
    return t.DataProcessamento > TDateTime() ? Data(t.DataProcessamento) : hoje.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Dinheiro(Currency valor, bool vazioSeNaoPositivo)
{
    // Negative values are emptied along with zero. Without the flag, zero prints as "0,00".
    if (vazioSeNaoPositivo && !(valor > Currency())) return {};
    return valor.toStringBR(2, true);
}

QString Especie(const RIDOzTitulo &t)
{
    const QString e = t.EspecieMod.trimmed();
    return e.isEmpty() ? QStringLiteral("R$") : e;
}

QString CpfCnpj(const QString &numero)
{
    // Punctuation is dropped first, so a number stored with or without dots and dashes prints the
    // same.
    const QString d = VIRaUtil::OnlyNumber(numero);
    if (d.isEmpty()) return {};
    if (d.size() == 14)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    // Every length other than 14 is laid out as a CPF, with leading zeros put back: "1234567890"
    // becomes "01234567890" and prints "012.345.678-90". The empty case must return before this,
    // or it would print as eleven zeros.
    const QString c = d.rightJustified(11, u'0');
    return c.mid(0, 3) + u'.' + c.mid(3, 3) + u'.' + c.mid(6, 3) + u'-' + c.mid(9);
}

QStringList Instrucoes(const RIDOzBoleto &b, const RIDOzTitulo &t)
{
    // Works on a copy, so the messages added here don't pile up in the title each time it is
    // printed.
    QStringList linhas = t.Mensagem;
    b.AdicionarMensagensPadroes(t, linhas);
    return linhas;
}

QString JuntarPartes(std::initializer_list<std::pair<QString, QString>> partes)
{
    QString r;
    for (const auto &[separador, parte] : partes) {
        const QString texto = parte.trimmed();
        if (texto.isEmpty()) continue;
        // The test is on the result, not on the position in the list: when the first parts are
        // blank, the first one with text still gets no separator. {"", "Rua A"}, {" ", ""}, {", ",
        // "Curitiba"} gives "Rua A, Curitiba".
        if (!r.isEmpty()) r += separador;
        r += texto;
    }
    return r;
}

// With all parts present: "Rua A 10 ap 3 - Centro, Curitiba / PR - 80420000". The postal code is
// printed as it is stored, without a mask.
QString EnderecoLongo(const QString &logradouro, const QString &numero, const QString &complemento,
                      const QString &bairro, const QString &cidade, const QString &uf, const QString &cep)
{
    return JuntarPartes({{{}, logradouro}, {QStringLiteral(" "), numero}, {QStringLiteral(" "), complemento},
                         {QStringLiteral(" - "), bairro}, {QStringLiteral(", "), cidade}, {QStringLiteral(" / "), uf},
                         {QStringLiteral(" - "), cep}});
}

QString EnderecoPagador(const RIDOzSacado &s)
{
    return EnderecoLongo(s.Logradouro, s.Numero, s.Complemento, s.Bairro, s.Cidade, s.UF, s.CEP);
}

QString EnderecoAvalista(const RIDOzSacadoAvalista &a)
{
    // The name decides whether there is a final beneficiary at all: an address filled in without a
    // name is not printed.
    if (a.NomeAvalista.isEmpty()) return {};
    return EnderecoLongo(a.Logradouro, a.Numero, a.Complemento, a.Bairro, a.Cidade, a.UF, a.CEP);
}

QString LinhaAvalista(const RIDOzSacado &s)
{
    const RIDOzSacadoAvalista &a = s.SacadoAvalista;
    if (a.NomeAvalista.isEmpty()) return {};
    return a.NomeAvalista + QStringLiteral(" - ") + RotuloDocumento(a.Pessoa).trimmed() + u' ' + CpfCnpj(a.CNPJCPF);
}

// "Rua A,10 ap 3 Centro, São Paulo/SP 01310-100 Fone: 1133334444" of the parts the beneficiary has.
QString EnderecoCedente(const RIDOzCedente &c)
{
    // The label is joined to the phone beforehand because JuntarPartes drops only blank parts; a
    // bare "Fone: " would count as text and be printed.
    const QString fone = c.Telefone.trimmed().isEmpty() ? QString() : QStringLiteral("Fone: ") + c.Telefone.trimmed();
    return JuntarPartes({{{}, c.Logradouro}, {QStringLiteral(","), c.NumeroRes}, {QStringLiteral(" "), c.Complemento},
                         {QStringLiteral(" "), c.Bairro}, {QStringLiteral(", "), c.Cidade}, {QStringLiteral("/"), c.UF},
                         {QStringLiteral(" "), c.CEP}, {QStringLiteral(" "), fone}});
}

QString Parcela(int parcela)
{
    return QString::number(parcela).rightJustified(3, u'0');
}

}  // namespace ConteudoBoleto

namespace {

QString nomeDoTituloConteudo(const RIDOzTitulo &t, int indice)
{
    const QString doc = t.NumeroDocumento.trimmed();
    // `indice` counts from 0 and the message from 1. The two texts go in through a single arg
    // call, so a document number that contains something like "%3" is not expanded again.
    return QStringLiteral("O título %1 (documento \"%2\", nosso número \"%3\")").arg(indice + 1).arg(doc, t.NossoNumero());
}

// Plain concatenation that keeps empty parts and their spaces, unlike JuntarPartes: street "Rua
// A", number "10" and no complement, joined with spaces, give "Rua A 10 " with the last space
// kept.
QString juntarConteudo(std::initializer_list<QString> partes)
{
    QString r;
    for (const QString &p : partes) r += p;
    return r;
}

// "CEP: 80420000, Batel, Curitiba PR" of the parts an address has: an empty part is left out with
// its separator (a payer without them prints nothing, not "CEP: , ,"). `sepCep` follows the postal
// code, `sepUf` goes between city and state.
QString cepBairroCidade(const QString &cep, const QString &bairro, const QString &cidade, const QString &uf,
                        const QString &sepUf, const QString &sepCep = QStringLiteral(", "))
{
    const bool temCidade = !cidade.trimmed().isEmpty(), temUf = !uf.trimmed().isEmpty();
    // `sepUf` appears only when both city and state have text; either one alone stands without it.
    const QString local = temCidade && temUf ? cidade + sepUf + uf : temCidade ? cidade : temUf ? uf : QString();
    QString r;
    bool depoisDoCep = false;
    if (!cep.trimmed().isEmpty()) {
        r = QStringLiteral("CEP: ") + cep;
        depoisDoCep = true;
    }
    for (const QString &x : {bairro, local}) {
        if (x.trimmed().isEmpty()) continue;
        // `sepCep` is used once, before the first part that follows the postal code; the flag is
        // then cleared. With ",  " as `sepCep`: "CEP: 80420000,  Batel, Curitiba PR". Without a
        // postal code no prefix is printed and the text starts at the district.
        if (!r.isEmpty()) r += depoisDoCep ? sepCep : QStringLiteral(", ");
        depoisDoCep = false;
        r += x;
    }
    return r;
}

// An address line and, after `sep`, its postal code, district and city when it has them.
QString comCep(const QString &endereco, const QString &sep, const QString &cep)
{
    return cep.isEmpty() ? endereco : endereco + sep + cep;
}

// The texts only some layouts print, each as its Part composes it.
void preencherOutrosLayouts(CamposBoleto &k, const RIDOzBoleto &b, const RIDOzTitulo &t)
{
    using namespace ConteudoBoleto;
    const RIDOzCedente &c = b.Cedente();
    const RIDOzSacado &s = t.Sacado();
    const RIDOzSacadoAvalista &a = s.SacadoAvalista;
    const QString sp = QStringLiteral(" ");
    // join keeps the separator of an empty part, so a missing complement leaves two spaces in a
    // row; the JuntarPartes variants close that gap.
    k.enderecoCedenteEspacos = QStringList{c.Logradouro, c.NumeroRes, c.Complemento, c.Bairro, c.Cidade, c.UF, c.CEP}.join(sp);
    k.enderecoCedenteEntrega = JuntarPartes({{{}, c.Logradouro}, {sp, c.NumeroRes}, {QStringLiteral(" - "), c.Complemento},
                                             {sp, c.Bairro}, {QStringLiteral(", "), c.Cidade}, {QStringLiteral(" / "), c.UF},
                                             {QStringLiteral(" - "), c.CEP}});
    k.enderecoCedentePix = comCep(juntarConteudo({c.Logradouro, sp, c.NumeroRes, sp, c.Complemento}), QStringLiteral("  "),
                                  cepBairroCidade(c.CEP, c.Bairro, c.Cidade, c.UF, sp, QStringLiteral(",  ")));
    k.cedenteComEndereco = k.linhaCedente + sp + k.enderecoCedenteEspacos;
    k.beneficiarioCarne = QStringLiteral("Beneficiário: ") + c.Nome + QStringLiteral(" - ") + k.enderecoCedenteEspacos + sp +
                          RotuloDocumento(c.TipoInscricao()) + c.CNPJCPF();
    k.pagadorRotulo = QStringLiteral("Pagador: ") + s.NomeSacado;
    k.cpfPagadorRotulo = QStringLiteral("CPF/CNPJ: ") + k.cpfCnpjPagador;
    k.enderecoPagadorCarne = JuntarPartes({{{}, s.Logradouro}, {QStringLiteral(","), s.Numero}, {QStringLiteral(", "), s.Complemento},
                                           {QStringLiteral(", "), s.Bairro}, {QStringLiteral(", "), s.Cidade},
                                           {QStringLiteral("- "), s.UF}, {QStringLiteral("- "), s.CEP}});
    k.enderecoPagadorRua = QStringList{s.Logradouro, s.Numero, s.Complemento, s.Bairro}.join(sp);
    k.cidadePagadorCep = QStringList{s.CEP, s.Cidade, s.UF}.join(sp);
    // Composed even when there is no final beneficiary, in which case it holds only the dash and
    // label; the name checks on the next two lines keep that from being printed.
    const QString docAvalista = a.NomeAvalista + QStringLiteral(" - ") + RotuloDocumento(a.Pessoa).trimmed() + sp + CpfCnpj(a.CNPJCPF);
    k.avalistaCarne = a.NomeAvalista.isEmpty() ? QString() : docAvalista + sp + EnderecoAvalista(a);
    k.avalistaTermica = a.NomeAvalista.isEmpty() ? QString() : docAvalista + EnderecoAvalista(a);
    k.nomeAvalista = a.NomeAvalista;
    k.carteiraRecTopo = t.Carteira();
    // Only for bank number 1, and only with a modality filled in. It passes through toInt, which
    // drops leading zeros: portfolio "17" with modality "019" prints "17/19". A modality that
    // isn't a number would print as 0.
    if (b.Banco().Numero() == 1 && !c.Modalidade.trimmed().isEmpty())
        k.carteiraRecTopo += u'/' + QString::number(c.Modalidade.trimmed().toInt());
    // Stays empty when the title has no processing date, unlike dataProcessamento, which falls
    // back to today.
    k.dataProcessamentoArmazenada = Data(t.DataProcessamento);
    // Comes straight from the title, without the component's DefineAceiteImpressao that fills
    // `aceite`; every value other than atSim prints N.
    k.aceiteTitulo = t.Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N");
    k.enderecoCedenteDet = c.Logradouro + sp + c.NumeroRes + c.Complemento;
    k.cidadeCedenteDet = cepBairroCidade(c.CEP, c.Bairro, c.Cidade, c.UF, QStringLiteral(" - "));
    k.enderecoCedenteDetSlip = comCep(juntarConteudo({c.Logradouro, sp, c.NumeroRes, sp, c.Complemento}), sp,
                                      cepBairroCidade(c.CEP, c.Bairro, c.Cidade, c.UF, sp));
    k.valorRS = QStringLiteral("R$ ") + k.valorSempre;
    k.competencia = t.Competencia;
    // Only two labels here: a payer that is not pJuridica gets CPF, with no "DOC.: " case as in
    // RotuloDocumento.
    k.pagadorComDocumento = s.NomeSacado + QStringLiteral("  ") + (s.Pessoa == pJuridica ? QStringLiteral("CNPJ: ") : QStringLiteral("CPF: ")) +
                            k.cpfCnpjPagador;
    k.enderecoPagadorDet = s.Logradouro + sp + s.Numero + s.Complemento;
    k.enderecoPagadorDetCep = comCep(k.enderecoPagadorDet, QStringLiteral("  "), cepBairroCidade(s.CEP, s.Bairro, s.Cidade, s.UF, sp));
    k.cidadePagadorDet = cepBairroCidade(s.CEP, s.Bairro, s.Cidade, s.UF, QStringLiteral(" - "));
    k.cidadePagadorDetSlip = cepBairroCidade(s.CEP, s.Bairro, s.Cidade, s.UF, sp);
    k.fantasia = c.FantasiaCedente;
    k.remetente = c.FantasiaCedente + QStringLiteral("  ") + c.Telefone;
    k.remetenteEndereco = QStringList{c.Logradouro, c.NumeroRes, c.Complemento}.join(sp);
    k.cedenteBairro = c.Bairro;
    k.cedenteCidadeUF = c.Cidade + sp + c.UF;
    k.cedenteCep = c.CEP;
    k.destinatarioEndereco = QStringList{s.Logradouro, s.Numero, s.Complemento}.join(QStringLiteral("  "));
    k.pagadorBairro = s.Bairro;
    k.pagadorCidadeUF = s.Cidade + sp + s.UF;
    k.pagadorCep = s.CEP;
    k.descontoServicos = Dinheiro(t.ValorDesconto, true);
    // Splitting an empty string gives a list with one empty entry, which would put a blank line
    // above the title's own instructions; hence the separate empty case.
    QStringList instrucoes = k.instrucoes.isEmpty() ? QStringList() : k.instrucoes.split(u'\n');
    for (const QString &i : {t.Instrucao1, t.Instrucao2, t.Instrucao3})
        if (!i.isEmpty()) instrucoes << i;
    k.instrucoesServicos = instrucoes.join(u'\n');
}

}  // namespace

// `indice` must be an existing position in ListadeBoletos, counted from 0. `hoje` is passed in
// rather than read from the clock, so the same title and date give the same processing date.
CamposBoleto MontarCamposBoleto(RIDOzBoletoFCClass &fc, const RIDOzBoleto &b, int indice, const QDate &hoje)
{
    using namespace ConteudoBoleto;
    const RIDOzTitulo &t = *b.ListadeBoletos()[indice];
    const RIDOzBanco &banco = b.Banco();
    const RIDOzCedente &c = b.Cedente();
    CamposBoleto k;
    // The bank-dependent fields come first, so a refused title fails before the other texts are
    // composed. Only Exception is caught and given the title's name; other exception types pass
    // through unchanged.
    try {
        k.codigoBarras = banco.MontarCodigoBarras(t);
        // Both tests are needed: 43 digits and a letter have the right length but change when
        // reduced to digits. Throwing inside the try gives this message the title's name too.
        if (k.codigoBarras.size() != 44 || VIRaUtil::OnlyNumber(k.codigoBarras) != k.codigoBarras)
            throw Exception(QStringLiteral("código de barras \"%1\" não tem 44 dígitos").arg(k.codigoBarras));
        // Derived from the barcode just checked, so the bars and the typed line describe the same
        // payment.
        k.linhaDigitavel = banco.MontarLinhaDigitavel(k.codigoBarras, &t);
        k.nossoNumero = banco.MontarCampoNossoNumero(t);
        k.codigoCedente = banco.MontarCampoCodigoCedente(t);
        k.carteira = banco.MontarCampoCarteira(t);
    } catch (const Exception &e) {
        throw Exception(nomeDoTituloConteudo(t, indice) + QStringLiteral(" não pode ser impresso: ") + e.Message());
    }
    k.numeroBanco = NumeroBanco(banco.Numero(), banco.Digito());
    k.localPagamento = t.LocalPagamento;
    k.vencimento = Data(t.Vencimento());
    k.linhaCedente = LinhaBeneficiario(c);
    k.enderecoCedente = EnderecoCedente(c);
    k.nomeCedente = c.Nome;
    k.nomeCedenteMaiusculas = c.Nome.toUpper();
    k.cnpjCedente = c.CNPJCPF();
    k.dataDocumento = Data(t.DataDocumento);
    k.numeroDocumento = t.NumeroDocumento;
    k.especieDoc = t.EspecieDoc;
    k.aceite = fc.DefineAceiteImpressao(t);
    k.dataProcessamento = DataProcessamento(t, hoje);
    k.usoBanco = t.UsoBanco;
    k.carteiraTitulo = t.Carteira();
    k.especie = Especie(t);
    // Two forms of the same amount: for a title of zero, `valor` is empty so the box stays blank,
    // while valorSempre shows "0,00".
    k.valor = Dinheiro(t.ValorDocumento(), true);
    k.valorSempre = Dinheiro(t.ValorDocumento());
    k.valorPix = QStringLiteral("R$ ") + k.valorSempre;
    k.instrucoes = Instrucoes(b, t).join(u'\n');
    const QStringList orientacoes = banco.OrientacoesBanco();
    k.orientacoes = orientacoes.join(u'\n');
    // Looks at the list, not the joined text, so a list holding a single empty line still counts
    // as having guidance.
    k.temOrientacoes = !orientacoes.isEmpty();
    k.detalhamento = t.Detalhamento.join(u'\n');
    k.nomePagador = t.Sacado().NomeSacado;
    k.enderecoPagador = EnderecoPagador(t.Sacado());
    k.cpfCnpjPagador = CpfCnpj(t.Sacado().CNPJCPF);
    k.linhaPagadorDocumento = t.Sacado().NomeSacado + QStringLiteral(" - ") +
                              (t.Sacado().CNPJCPF.size() < 12 ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + k.cpfCnpjPagador;
    k.linhaAvalista = LinhaAvalista(t.Sacado());
    k.enderecoAvalista = EnderecoAvalista(t.Sacado().SacadoAvalista);
    // Trimmed, so a payload made only of blanks reads as empty.
    k.emv = const_cast<RIDOzTitulo &>(t).QrCode().emv.trimmed();
    k.cip = banco.CIP;
    k.parcela = Parcela(t.Parcela()) + QStringLiteral(" /");
    k.totalParcelas = Parcela(t.TotalParcelas());
    k.verso = t.Verso;
    // Must stay after the assignments above, because it builds on several of those fields.
    preencherOutrosLayouts(k, b, t);
    // A logo that is missing, is a folder or can't be opened is not an error: logoEmpresa stays
    // empty and the slip is still built.
    if (!t.ArquivoLogoEmp.isEmpty() && QFileInfo(t.ArquivoLogoEmp).isFile()) {
        QFile f(t.ArquivoLogoEmp);
        if (f.open(QIODevice::ReadOnly)) k.logoEmpresa = f.readAll();
    }
    return k;
}
