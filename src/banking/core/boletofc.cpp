/*
 * Keeps a print engine and its slip component linked in both directions, works out output and logo
 * paths, and wraps each export around Imprimir. An export sets the filter, turns preview and setup
 * off, calls Imprimir and then puts the caller's settings back through a scope guard, even when an
 * exception leaves the function. The Imprimir bodies here only check their preconditions and draw
 * nothing. Paths are resolved on first use and kept, so a new file name has to go through
 * setNomeArquivo.
 */
#include "banking/core/boletofc.h"

#include "banking/core/boleto.h"
#include "platform/exception.h"
#include "platform/settings.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Runs its action when the scope ends, normally or by an exception.
template <typename F>
class RestauraAoSairBoletoFC {
public:
    explicit RestauraAoSairBoletoFC(F f) : m_f(std::move(f)) {}
    // The action runs during unwinding too, so it must not throw: an exception leaving a
    // destructor ends the program.
    ~RestauraAoSairBoletoFC() { m_f(); }
    // A copy would run the action a second time.
    RestauraAoSairBoletoFC(const RestauraAoSairBoletoFC &) = delete;
    RestauraAoSairBoletoFC &operator=(const RestauraAoSairBoletoFC &) = delete;

private:
    F m_f;
};

// Swaps the last suffix of the file name, or appends one when there is none: "a/lote.txt" with
// ".pdf" gives "a/lote.pdf", and "a/lote" gives the same. An empty extensao just strips the
// suffix.
QString comExtensaoBoletoFC(const QString &caminho, const QString &extensao)
{
    const QFileInfo fi(caminho);
    const QString base = fi.suffix().isEmpty() ? caminho : caminho.left(caminho.size() - fi.suffix().size() - 1);
    return base + extensao;
}

// A path made only of slashes comes back empty; callers that join with '/' afterwards still get a
// rooted path.
QString semBarrasFinaisBoletoFC(QString s)
{
    while (s.endsWith(u'/') || s.endsWith(u'\\')) s.chop(1);
    return s;
}

}  // namespace

RIDOzBoletoFCClass::~RIDOzBoletoFCClass()
{
    // Clears the component's pointer to this engine, which would otherwise dangle.
    setVIRaBoleto(nullptr);
}

// Keeps the link one to one. The old component is released only if it still points here, and an
// engine already linked to the new component loses its own link before this one takes its place.
void RIDOzBoletoFCClass::setVIRaBoleto(RIDOzBoleto *boleto)
{
    if (boleto == m_boleto) return;
    RIDOzBoleto *antigo = m_boleto;
    m_boleto = boleto;
    if (antigo && antigo->m_boletoFC == this) antigo->m_boletoFC = nullptr;
    if (boleto) {
        if (boleto->m_boletoFC && boleto->m_boletoFC != this) boleto->m_boletoFC->m_boleto = nullptr;
        boleto->m_boletoFC = this;
    }
}

QString RIDOzBoletoFCClass::PastaPrograma()
{
    return platform::dataDir();
}

QString RIDOzBoletoFCClass::DirLogo()
{
    // An empty folder means the default, so setDirLogo with an empty string brings "Logos" back on
    // the next call.
    if (m_dirLogo.isEmpty()) m_dirLogo = QDir(PastaPrograma()).filePath(QStringLiteral("Logos"));
    return m_dirLogo;
}

void RIDOzBoletoFCClass::setDirLogo(const QString &pasta)
{
    m_dirLogo = semBarrasFinaisBoletoFC(pasta.trimmed());
}

// Builds the full path once and keeps it. A bare "lote" lands in PastaPrograma(), "saida\lote"
// becomes "saida/lote", and "saida/" has no file part, so it becomes "saida/boleto".
QString RIDOzBoletoFCClass::NomeArquivo()
{
    if (m_pathNomeArquivo.isEmpty()) {
        const bool temPasta = m_nomeArquivo.contains(u'/') || m_nomeArquivo.contains(u'\\');
        const QFileInfo fi(QString(m_nomeArquivo).replace(u'\\', u'/'));
        const QString pasta = temPasta ? fi.path() : PastaPrograma();
        const QString arquivo = fi.fileName().isEmpty() ? QStringLiteral("boleto") : fi.fileName();
        m_pathNomeArquivo = (semBarrasFinaisBoletoFC(pasta) + u'/' + arquivo).trimmed();
    }
    return m_pathNomeArquivo;
}

void RIDOzBoletoFCClass::setNomeArquivo(const QString &nome)
{
    m_nomeArquivo = nome.trimmed();
    // Drops the kept path; without this NomeArquivo() would go on returning the previous one.
    m_pathNomeArquivo.clear();
}

QString RIDOzBoletoFCClass::TituloRelatorio() const
{
    if (!m_boleto) return {};
    const RIDOzCedente &c = m_boleto->Cedente();
    return QStringLiteral("Boleto - ") + m_boleto->Banco().Nome() + QStringLiteral(" Ag:") + c.Agencia() + u'-' +
           c.AgenciaDigito + QStringLiteral(" Conta:") + c.Conta() + u'-' + c.ContaDigito;
}

QString RIDOzBoletoFCClass::DefineAceiteImpressao(const RIDOzTitulo &titulo) const
{
    if (!m_boleto) throw Exception(QStringLiteral("Componente não está associado a VIRaBoleto"));
    return m_boleto->Banco().BancoClass()->DefineAceiteImpressao(titulo);
}

QString RIDOzBoletoFCClass::GetArquivoLogo()
{
    const int numero = m_boleto ? m_boleto->Banco().Numero() : 0;
    // The bank number is padded to three digits, so 1 looks for "001.png"; with no component
    // linked the name is "000".
    const QString base = DirLogo() + u'/' + QString::number(numero).rightJustified(3, u'0');
    const QString png = base + QStringLiteral(".png");
    // The .bmp path is returned without checking that it exists, so callers must test it.
    return QFileInfo(png).isFile() ? png : base + QStringLiteral(".bmp");
}

void RIDOzBoletoFCClass::CarregaLogo(QImage &picture, int numeroBanco)
{
    // A handler replaces the file lookup entirely, even if it leaves the picture untouched.
    if (OnObterLogo) {
        OnObterLogo(picture, numeroBanco);
        return;
    }
    const QString arquivo = GetArquivoLogo();
    if (!QFileInfo(arquivo).isFile()) return;
    QImage lida;
    // Loading into a separate image leaves the caller's picture as it was when the file can't be
    // read.
    if (lida.load(arquivo)) picture = lida;
}

QString RIDOzBoletoFCClass::GetNomeArquivoPdfIndividual(const QString &nomeArquivo, int indice) const
{
    if (!m_boleto) throw Exception(QStringLiteral("Componente não está associado a VIRaBoleto"));
    const TListadeBoletos &lista = m_boleto->ListadeBoletos();
    if (indice < 0 || indice >= lista.Count())
        throw Exception(QStringLiteral("Título %1 não está na Lista de Boletos").arg(indice));
    const RIDOzTitulo &t = *lista[indice];
    // The digits come from the document number, then NossoNumero, then the one-based position.
    // With neither number, index 0 and "lote.pdf" give "lote_1.pdf".
    QString digitos = VIRaUtil::OnlyNumber(t.NumeroDocumento);
    if (digitos.isEmpty()) digitos = VIRaUtil::OnlyNumber(t.NossoNumero());
    if (digitos.isEmpty()) digitos = QString::number(indice + 1);
    if (nomeArquivo.isEmpty()) return QDir(PastaPrograma()).filePath(digitos + QStringLiteral(".pdf"));
    return comExtensaoBoletoFC(nomeArquivo, QString()) + u'_' + digitos + QStringLiteral(".pdf");
}

// Called before an export changes any setting, so a refusal leaves the engine as it was.
void RIDOzBoletoFCClass::checarSenhaPdf() const
{
    if (!PdfSenha.isEmpty())
        throw Exception(QStringLiteral("PDF com senha não é suportado: o arquivo sairia sem proteção. "
                                       "Deixe PdfSenha vazio para gerar o PDF."));
}

void RIDOzBoletoFCClass::Imprimir()
{
    if (!m_boleto) throw Exception(QStringLiteral("Componente não está associado a VIRaBoleto"));
    if (m_boleto->ListadeBoletos().Count() == 0) throw Exception(QStringLiteral("Lista de Boletos está vazia"));
}

void RIDOzBoletoFCClass::Imprimir(QIODevice *stream)
{
    if (!m_boleto) throw Exception(QStringLiteral("Componente não está associado a VIRaBoleto"));
    if (!stream) throw Exception(QStringLiteral("Stream não pode ser nulo"));
    if (m_boleto->ListadeBoletos().Count() == 0) throw Exception(QStringLiteral("Lista de Boletos está vazia"));
}

QString RIDOzBoletoFCClass::GerarPDF()
{
    if (NomeArquivo().isEmpty()) throw Exception(QStringLiteral("NomeArquivo não especificado"));
    if (!m_boleto) throw Exception(QStringLiteral("Componente não está associado a VIRaBoleto"));
    checarSenhaPdf();
    const RIDOzBoletoFCFiltro filtro = Filtro;
    const bool preview = MostrarPreview, setup = MostrarSetup;
    const QString impressora = PrinterName;
    const QString nome = NomeArquivo();
    // Declared before the guard, whose action captures it by reference and reads it at scope end.
    bool nomeIndividual = false;
    RestauraAoSairBoletoFC restaura([&] {
        Filtro = filtro;
        MostrarPreview = preview;
        MostrarSetup = setup;
        PrinterName = impressora;
        // Only the individual name is undone. Otherwise a second slip would build on the first
        // one's name, giving "lote_1_2.pdf" instead of "lote_2.pdf". In the other branch the name
        // keeps its .pdf suffix after the call.
        if (nomeIndividual) setNomeArquivo(nome);
    });
    Filtro = fiPDF;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    if (m_boleto->ListadeBoletos().Count() == 0) throw Exception(QStringLiteral("Lista de Boletos está vazia"));
    if (IndiceImprimirIndividual >= 0 && CalcularNomeArquivoPDFIndividual) {
        // Set before the name is built, so the restore also covers an index that
        // GetNomeArquivoPdfIndividual refuses.
        nomeIndividual = true;
        setNomeArquivo(GetNomeArquivoPdfIndividual(nome, IndiceImprimirIndividual));
    } else {
        setNomeArquivo(comExtensaoBoletoFC(NomeArquivo(), QStringLiteral(".pdf")));
    }
    // Taken before the guard runs, since NomeArquivo() may be back to the general name once this
    // returns.
    const QString arquivo = NomeArquivo();
    Imprimir();
    return arquivo;
}

QString RIDOzBoletoFCClass::GerarPDF(int indice)
{
    const int anterior = IndiceImprimirIndividual;
    // The index is lent for one call; a negative one makes GerarPDF() skip the individual naming.
    RestauraAoSairBoletoFC restaura([&] { IndiceImprimirIndividual = anterior; });
    IndiceImprimirIndividual = indice;
    return GerarPDF();
}

void RIDOzBoletoFCClass::GerarPDF(QIODevice *stream)
{
    if (!m_boleto) throw Exception(QStringLiteral("Componente não está associado a VIRaBoleto"));
    checarSenhaPdf();
    const RIDOzBoletoFCFiltro filtro = Filtro;
    const bool preview = MostrarPreview, setup = MostrarSetup;
    RestauraAoSairBoletoFC restaura([&] {
        Filtro = filtro;
        MostrarPreview = preview;
        MostrarSetup = setup;
    });
    Filtro = fiPDF;
    MostrarPreview = false;
    MostrarSetup = false;
    // A null stream or an empty list is refused inside Imprimir, after the settings changed, and
    // the guard still puts them back. The file name plays no part here.
    Imprimir(stream);
}

void RIDOzBoletoFCClass::GerarPDF(int indice, QIODevice *stream)
{
    const int anterior = IndiceImprimirIndividual;
    RestauraAoSairBoletoFC restaura([&] { IndiceImprimirIndividual = anterior; });
    IndiceImprimirIndividual = indice;
    GerarPDF(stream);
}

namespace {

// Shared body of the HTML and JPG exports. The four settings arrive by reference, so the guard
// writes back into the engine's own fields.
QString gerarArquivoBoletoFC(RIDOzBoletoFCClass &fc, RIDOzBoletoFCFiltro filtroArquivo, const QString &extensao,
                             RIDOzBoletoFCFiltro &filtro, bool &preview, bool &setup, QString &impressora)
{
    if (fc.NomeArquivo().isEmpty()) throw Exception(QStringLiteral("NomeArquivo não especificado"));
    // The new extension stays after the call: "lote.html" left by GerarHTML becomes "lote.jpg" in
    // a following GerarJPG.
    fc.setNomeArquivo(comExtensaoBoletoFC(fc.NomeArquivo(), extensao));
    const RIDOzBoletoFCFiltro f = filtro;
    const bool p = preview, s = setup;
    const QString i = impressora;
    RestauraAoSairBoletoFC restaura([&] {
        filtro = f;
        preview = p;
        setup = s;
        impressora = i;
    });
    filtro = filtroArquivo;
    preview = false;
    setup = false;
    impressora.clear();
    fc.Imprimir();
    return fc.NomeArquivo();
}

}  // namespace

QString RIDOzBoletoFCClass::GerarHTML()
{
    return gerarArquivoBoletoFC(*this, fiHTML, QStringLiteral(".html"), Filtro, MostrarPreview, MostrarSetup, PrinterName);
}

QString RIDOzBoletoFCClass::GerarJPG()
{
    return gerarArquivoBoletoFC(*this, fiJPG, QStringLiteral(".jpg"), Filtro, MostrarPreview, MostrarSetup, PrinterName);
}
