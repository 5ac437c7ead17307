#pragma once
// What every bank's tests share: the fixture folder of a bank, qvr-boleto run over its slip cases
// against the expected columns, remittance files as lines, fixed-width lines for hand-written return
// files, and return files read from bytes in the variants real files come in.

#include "banking/bancoteste.h"
#include "platform/cp1252.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <functional>

inline QString PastaFixture(const QString &banco)
{
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/") + banco;
}

inline QString CaminhoFixture(const QString &banco, const char *nome)
{
    return PastaFixture(banco) + u'/' + QLatin1String(nome);
}

inline QByteArray LerBytes(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho;
    return f.readAll();
}

// qvr-boleto calcular over <banco>/boletos.tsv writes, column by column, <banco>/boletos-esperado.tsv
// (or the expected file named).
inline void ConferirCalculoDoFixture(const QString &banco, const char *esperadoTsv = "boletos-esperado.tsv")
{
    QTemporaryDir dir;
    const QString exe = qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/banking/boleto/qvr-boleto");
    QProcess p;
    p.start(exe, {QStringLiteral("calcular"), PastaFixture(banco) + QStringLiteral("/boletos.tsv"), dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000)) << exe;
    const QStringList obtido = QString::fromUtf8(LerBytes(dir.filePath(QStringLiteral("calculo.tsv")))).split(u'\n');
    const QStringList esperado = QString::fromUtf8(LerBytes(PastaFixture(banco) + u'/' + QLatin1String(esperadoTsv))).split(u'\n');
    // Exit 2 when some expected row is a refusal (its message in the last column).
    bool recusa = false;
    for (int i = 1; i < esperado.size(); ++i) recusa = recusa || !esperado[i].section(u'\t', 9).isEmpty();
    EXPECT_EQ(p.exitCode(), recusa ? 2 : 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
    ASSERT_EQ(obtido.size(), esperado.size());
    const QStringList colunas = esperado[0].split(u'\t');
    for (int i = 1; i < esperado.size(); ++i) {
        const QStringList e = esperado[i].split(u'\t'), o = obtido[i].split(u'\t');
        for (int k = 0; k < e.size(); ++k) EXPECT_EQ(o.value(k), e[k]) << "linha " << i + 1 << ", " << colunas.value(k);
    }
}

// `qvr-boleto calcular` on the bank's boletos.tsv writes its esperado.tsv line for line, exiting
// with `codigoSaida`.
inline void ConferirFixture(const QString &banco, int codigoSaida = 0)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/banking/boleto/qvr-boleto"),
            {QStringLiteral("calcular"), CaminhoFixture(banco, "boletos.tsv"), dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), codigoSaida) << p.readAllStandardOutput().constData();
    const QStringList obtido = QString::fromUtf8(LerBytes(dir.filePath(QStringLiteral("calculo.tsv")))).split(u'\n');
    const QStringList esperado = QString::fromUtf8(LerBytes(CaminhoFixture(banco, "esperado.tsv"))).split(u'\n');
    ASSERT_EQ(obtido.size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(obtido[i], esperado[i]) << banco << " linha " << i + 1;
}

// A fixed-width line with texts placed at 1-based positions.
inline QString LinhaFixa(int largura, std::initializer_list<std::pair<int, QString>> campos)
{
    QString l(largura, u' ');
    for (const auto &[p, texto] : campos) l.replace(p - 1, texto.size(), texto);
    return l;
}

inline QByteArray Bytes(const QStringList &linhas, const char *fim = "\r\n")
{
    QByteArray b;
    for (const QString &l : linhas) b += l.toLatin1() + fim;
    return b;
}

// The lines of a remittance, checked for CR LF after every line and the single-byte code page.
inline QStringList LinhasRemessa(RIDOzBoleto &b, int numero = 1)
{
    const QByteArray bytes = b.MontarRemessa(numero);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    QStringList l = Cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

// Reads a return file from bytes; a refusal raises as the component raises it.
inline void LerRetornoBytes(RIDOzBoleto &b, const QByteArray &bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    b.LerRetorno(&buf);
}

// Reads a return file from bytes; the error's message, empty when it was read.
inline QString LerRetornoDe(RIDOzBoleto &b, const QByteArray &bytes)
{
    try {
        LerRetornoBytes(b, bytes);
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

// The variants of one return file that must read as the file itself: lines right-trimmed, LF only,
// a UTF-8 mark, a blank line at the end.
inline QList<QPair<QString, QByteArray>> VariantesRetorno(const QByteArray &original)
{
    QList<QPair<QString, QByteArray>> v;
    v.append({QStringLiteral("original"), original});
    QByteArray aparado;
    for (QByteArray l : original.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        while (l.endsWith(' ')) l.chop(1);
        if (!l.isEmpty()) aparado += l + "\r\n";
    }
    v.append({QStringLiteral("aparado"), aparado});
    v.append({QStringLiteral("LF"), QByteArray(original).replace("\r\n", "\n")});
    v.append({QStringLiteral("BOM"), QByteArray("\xEF\xBB\xBF") + original});
    v.append({QStringLiteral("linha em branco"), original + QByteArray(original.indexOf('\r'), ' ') + "\r\n"});
    return v;
}

// The variants a file built from lines comes in, each to give the same titles: lines right-trimmed,
// LF only, a UTF-8 mark, a trailing blank line, and a stray line inserted at `avulsaEm` (noted by the read).
struct VarianteRetorno {
    const char *nome;
    QByteArray conteudo;
    QString aviso;
};
inline QList<VarianteRetorno> VariantesRetorno(const QStringList &linhas, int avulsaEm, const QString &avulsa,
                                               const QString &avisoAvulsa)
{
    QStringList aparadas, comAvulsa = linhas;
    for (const QString &l : linhas) aparadas << QString(l).replace(QRegularExpression(QStringLiteral(" +$")), QString());
    comAvulsa.insert(avulsaEm, avulsa);
    return {
        {"aparadas", Bytes(aparadas), {}},
        {"LF", Bytes(linhas, "\n"), {}},
        {"BOM", "\xEF\xBB\xBF" + Bytes(linhas), QStringLiteral("UTF-8")},
        {"linha em branco no fim", Bytes(linhas) + "   \r\n", {}},
        {"registro avulso", Bytes(comAvulsa), avisoAvulsa},
    };
}

// One line per title of what a read handed over, for comparing reads.
inline QStringList ResumoTitulos(const RIDOzBoleto &b)
{
    QStringList r;
    for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
        RIDOzTitulo &t = *b.ListadeBoletos()[i];
        r << QStringList{t.NossoNumero(), t.SeuNumero.trimmed(), t.NumeroDocumento.trimmed(), NomeMembro(t.OcorrenciaOriginal.Tipo),
                         t.ValorDocumento().toString(2), t.ValorRecebido.toString(2), t.ValorDespesaCobranca.toString(2),
                         t.DataCredito.isZero() ? QString() : t.DataCredito.toString(QStringLiteral("yyyy-MM-dd")),
                         t.MotivoRejeicaoComando.join(u','), t.DescricaoMotivoRejeicaoComando.join(u'|'), t.QrCode().emv.left(20)}
                 .join(u'\t');
    }
    return r;
}

// Every record the bank declares covers its layout's width exactly (a title's record of a wider
// detail: the detail's width, or the layout's for a record beside it, as a message record).
inline void ConferirRegistrosDeclarados(const RIDOzBancoClass &banco)
{
    int n = 0;
    for (const LayoutBanco &l : banco.Declaracao().layouts)
        for (const auto *grupo : {&l.cabecalho, &l.detalhe, &l.rodape})
            for (const RegistroCnab &r : *grupo) {
                const bool maisLargo = grupo == &l.detalhe && l.larguraDetalhe && r.largura != l.largura;
                EXPECT_EQ(r.largura, maisLargo ? l.larguraDetalhe : l.largura) << r.nome;
                EXPECT_EQ(r.conferir(), QString()) << banco.Perfil().Classe << ": " << r.nome;
                ++n;
            }
    EXPECT_GT(n, 0) << banco.Perfil().Classe;
}

// A return file with `texto` written at a 1-based position of one of its lines.
inline QByteArray Trocar(QByteArray bytes, int linha, int pos, const char *texto)
{
    QList<QByteArray> l = bytes.split('\n');
    l[linha].replace(pos - 1, qstrlen(texto), texto);
    return l.join('\n');
}

// The same change at every title record ("1") of a CNAB 400 file: a file of another beneficiary
// states it at each of its titles.
inline QByteArray TrocarNosTitulos(QByteArray bytes, int pos, const char *texto)
{
    QList<QByteArray> l = bytes.split('\n');
    for (QByteArray &linha : l)
        if (linha.startsWith('1')) linha.replace(pos - 1, qstrlen(texto), texto);
    return l.join('\n');
}

// Every variant of a return file gives the titles of the file itself and the notices asked for;
// `conferir` checks more of each read.
template <class Banco>
void ConferirVariantes(const QByteArray &original, const QStringList &avisos,
                       const std::function<void(RIDOzBoleto &)> &conferir = {})
{
    QStringList primeira;
    for (const auto &[variante, bytes] : VariantesRetorno(original)) {
        Banco x;
        ASSERT_EQ(LerRetornoDe(x.b, bytes), QString()) << variante;
        if (primeira.isEmpty()) primeira = ResumoTitulos(x.b);
        EXPECT_EQ(ResumoTitulos(x.b), primeira) << variante;
        const QString lidos = x.b.AvisosRetorno().join(u'\n');
        for (const QString &a : avisos) EXPECT_TRUE(lidos.contains(a)) << variante << ": " << a << "\n" << lidos;
        if (conferir) conferir(x.b);
    }
}

// A file refused before any title is handed over, the beneficiary and the bank as they were.
struct CasoRecusa {
    const char *nome;
    QByteArray bytes;
    const char *mensagem;
};

template <class Banco>
void ConferirRecusas(const QList<CasoRecusa> &casos)
{
    for (const CasoRecusa &c : casos) {
        Banco x;
        const QString antes = x.b.Cedente().Agencia() + x.b.Cedente().Conta() + x.b.Cedente().CNPJCPF() + x.b.Cedente().CodigoCedente;
        const int tipo = x.b.Banco().TipoCobranca();
        const QString erro = LerRetornoDe(x.b, c.bytes);
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << erro;
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 0) << c.nome;
        EXPECT_EQ(x.b.Cedente().Agencia() + x.b.Cedente().Conta() + x.b.Cedente().CNPJCPF() + x.b.Cedente().CodigoCedente, antes) << c.nome;
        EXPECT_EQ(x.b.Banco().TipoCobranca(), tipo) << c.nome;
    }
}

// Under LeCedenteRetorno a file of another beneficiary is read, not refused: the same titles as the
// file itself, the file's beneficiary taken over and named in the notices (`doArquivo`: what the
// notice must show of it).
struct CasoCedente {
    const char *nome;
    QByteArray bytes;
    const char *doArquivo;
};

template <class Banco>
void ConferirCedenteTomado(const QByteArray &original, const QList<CasoCedente> &casos)
{
    Banco base;
    ASSERT_EQ(LerRetornoDe(base.b, original), QString());
    for (const CasoCedente &c : casos) {
        Banco x;
        x.b.LeCedenteRetorno = true;
        ASSERT_EQ(LerRetornoDe(x.b, c.bytes), QString()) << c.nome;
        EXPECT_EQ(ResumoTitulos(x.b), ResumoTitulos(base.b)) << c.nome;
        EXPECT_TRUE(x.b.CedenteDoArquivo().lido) << c.nome;
        const QString avisos = x.b.AvisosRetorno().join(u'\n');
        EXPECT_TRUE(avisos.contains(QStringLiteral("Cedente tomado do arquivo"))) << c.nome << "\n" << avisos;
        EXPECT_TRUE(avisos.contains(QString::fromUtf8(c.doArquivo))) << c.nome << ": " << c.doArquivo << "\n" << avisos;
    }
}

// What a writer may not change: the beneficiary's and every title's fields a remittance reads.
inline QString EstadoDaRemessa(const RIDOzBoleto &b)
{
    const RIDOzCedente &c = b.Cedente();
    QString s = c.Agencia() + c.Conta() + c.CodigoCedente + c.Convenio + c.CNPJCPF() + c.Modalidade + c.Operacao;
    for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
        const RIDOzTitulo &t = *b.ListadeBoletos()[i];
        s += QStringList{t.NossoNumero(), t.Carteira(), t.NumeroDocumento, t.SeuNumero, t.Mensagem.join(u'|'), t.Informativo.join(u'|'),
                         t.Instrucao1, t.Instrucao2, t.Instrucao3, QString::number(t.ListaDadosNFe().size()), t.EspecieDoc,
                         t.ValorDocumento().toString(2), t.ValorMoraJuros.toString(2), t.ValorDesconto.toString(2),
                         t.PercentualMulta.toString(), QString::number(t.MultaValorFixo), NomeMembro(t.CodigoMulta),
                         t.DataMulta.toString(QStringLiteral("yyyyMMdd")), t.DataMoraJuros.toString(QStringLiteral("yyyyMMdd")),
                         NomeMembro(t.OcorrenciaOriginal.Tipo), t.Sacado().CNPJCPF, t.Sacado().SacadoAvalista.NomeAvalista}
                 .join(u'\t');
    }
    return s;
}

// Two runs, and one after a run that failed on its last title, write the same bytes; the titles and
// the beneficiary as they were.
inline void ConferirRepeticaoRemessa(RIDOzBoleto &b, int numero)
{
    const QString antes = EstadoDaRemessa(b);
    const QByteArray primeira = b.MontarRemessa(numero);
    EXPECT_EQ(b.MontarRemessa(numero), primeira);
    RIDOzTitulo &ultimo = *b.ListadeBoletos()[b.ListadeBoletos().Count() - 1];
    const Currency valor = ultimo.ValorDocumento();
    ultimo.setValorDocumento(Valor("10000000000000.00"));  // wider than a value field of 13 or 15 digits
    EXPECT_THROW(b.MontarRemessa(numero), Exception);
    ultimo.setValorDocumento(valor);
    EXPECT_EQ(b.MontarRemessa(numero), primeira);
    EXPECT_EQ(EstadoDaRemessa(b), antes);
}
