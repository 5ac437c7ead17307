/*
 * Applies the settings of a fiscal print component to one report job and runs it, to the printer,
 * the preview or a PDF file. The component's setters normalise folders and names as they arrive,
 * so its getters and the export can join them directly. For each job, AjustarReport copies the
 * settings into a fresh output configuration, which Imprimir and ExportarPDF hand to
 * report::executar, turning a reported error into an Exception. The remaining routines prepare
 * layout items beforehand: logo loading and placement, font shrinking and text spacing.
 */
#include "dfereport.h"

#include "platform/exception.h"
#include "platform/report/fontes.h"
#include "platform/settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// An empty folder stays empty; adding the slash would turn it into the root folder.
QString comBarra(QString pasta)
{
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    return pasta;
}

// Folder and name of a path written with '/' (or with the Windows '\', as stored by older stations).
void separar(const QString& valor, QString& pasta, QString& nome)
{
    QString v = valor;
    v.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:\notas\a.pdf" gives "C:/notas/" and "a.pdf". The folder keeps its final slash; a value
    // ending in a slash has an empty name, and one without slashes has an empty folder.
    const int barra = v.lastIndexOf(QLatin1Char('/'));
    pasta = barra >= 0 ? v.left(barra + 1) : QString();
    nome = barra >= 0 ? v.mid(barra + 1) : v;
}

bool temExtensao(const QString& nome)
{
    // The dot must have text on both sides: "nota.pdf" passes, ".pdf" and "nota." don't.
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto > 0 && ponto < nome.size() - 1;
}

}  // namespace

void TCasasDecimais::SetqCom(int v) { m_qCom = std::clamp(v, 0, 4); }
void TCasasDecimais::SetvUnCom(int v) { m_vUnCom = std::clamp(v, 0, 10); }

QString MascaraDeCasas(int casas)
{
    return casas <= 0 ? QStringLiteral("0") : QStringLiteral(",0.") + QString(casas, QLatin1Char('0'));
}

RIDOzDFeReport::RIDOzDFeReport() = default;

void RIDOzDFeReport::SetNumCopias(int valor)
{
    // Zero is accepted and has a meaning of its own: AjustarReport then ignores Impressora.
    if (valor >= 0) m_numCopias = valor;
}

QString RIDOzDFeReport::GetPathPDF() const
{
    // While designing, the stored text is returned untouched, so the default folder and the
    // separator don't end up saved as the setting.
    if (Projetando) return m_pathPDF;
    QString p = m_pathPDF.trimmed();
    if (p.isEmpty()) p = QDir(platform::dataDir()).filePath(QStringLiteral("pdf"));
    p = comBarra(p);
    // GetSeparadorPathPDF receives the whole path and returns the whole path, not just a suffix.
    // The slash is ensured again because an override may return one without it.
    if (UsaSeparadorPathPDF) p = comBarra(GetSeparadorPathPDF(p));
    return p;
}

// Accepts a folder or a folder with a file name: "C:\saida\nota.pdf" stores "C:/saida/" and passes
// "nota.pdf" to SetNomeDocumento. An empty value changes nothing.
void RIDOzDFeReport::SetPathPDF(const QString& valor)
{
    if (valor == m_pathPDF) return;
    const QString v = valor.trimmed();
    QString pasta = v, nome;
    QString p, n;
    separar(v, p, n);
    // The last part counts as a file name when it has an extension, so a folder named like "v1.2"
    // must be given with a final slash.
    if (temExtensao(n)) {
        pasta = p;
        nome = n;
    }
    if (!pasta.isEmpty()) m_pathPDF = comBarra(QString(pasta).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!nome.isEmpty()) SetNomeDocumento(nome);
}

void RIDOzDFeReport::SetNomeDocumento(const QString& valor)
{
    if (valor == m_nomeDocumento) return;
    QString pasta, nome;
    separar(valor.trimmed(), pasta, nome);
    // Written straight to the field, as SetPathPDF calls this method. "saida/nota" stores folder
    // "saida/" and name "nota.pdf"; "saida/" alone changes only the folder.
    if (!pasta.isEmpty()) m_pathPDF = comBarra(pasta);
    nome = nome.trimmed();
    if (nome.isEmpty()) return;
    if (!temExtensao(nome)) nome += QStringLiteral(".pdf");
    m_nomeDocumento = nome;
}

QString RIDOzDFeReport::FormatarQuantidade(const Decimal& dValor, bool dForcarDecimais) const
{
    // "fractional part not above zero": a negative fraction counts as none, as the stations print it
    const bool semFracao = !(dValor - dValor.truncateTo(0) > Decimal());
    if (semFracao && !dForcarDecimais) return report::formatarNumero(dValor, QString());
    const QString m = m_casas.Formato() == tdetMascara ? m_casas.MaskqCom() : MascaraDeCasas(m_casas.qCom());
    return report::formatarNumero(dValor, m);
}

QString RIDOzDFeReport::FormatarValorUnitario(const Decimal& dValor) const
{
    const QString m = m_casas.Formato() == tdetMascara ? m_casas.MaskvUnCom() : MascaraDeCasas(m_casas.vUnCom());
    return report::formatarNumero(dValor, m);
}

QString RIDOzDFeReport::FormatarQuantidade(const QString& valor, bool dForcarDecimais) const
{
    // Goes through the virtual Decimal overload, so a component that overrides that one changes
    // the text version too.
    return FormatarQuantidade(Decimal::fromString(valor), dForcarDecimais);
}

QString RIDOzDFeReport::FormatarValorUnitario(const QString& valor) const
{
    return FormatarValorUnitario(Decimal::fromString(valor));
}

// ---------------------------------------------------------------- TDFeReportFortes

void TDFeReportFortes::AjustarReport(report::ConfiguracaoSaida& saida, const RIDOzDFeReport& config)
{
    saida.mostraStatus = config.MostraStatus;
    saida.mostraPreview = config.MostraPreview;
    saida.mostraSetup = config.MostraSetup && !config.MostraPreview;
    saida.previewMaximizado = false;
    // A new job object drops the printer of any earlier job; the zero-copies branch below relies
    // on this, since it sets only the copies.
    saida.trabalho = report::TrabalhoImpressao{};
    saida.trabalho.duplex = false;
    if (config.NumCopias() > 0) {
        saida.trabalho.impressora = config.Impressora.trimmed();
        saida.trabalho.copias = config.NumCopias();
    } else {
        // one copy on the current printer; nothing of an earlier job carries over
        saida.trabalho.copias = 1;
    }
}

void TDFeReportFortes::AjustarMargem(report::Relatorio& relatorio, const RIDOzDFeReport& config)
{
    // The order is top, bottom, left, right. All four are doubles, so a swapped pair would still
    // compile.
    relatorio.papel.margens(config.MargemSuperior(), config.MargemInferior(), config.MargemEsquerda(), config.MargemDireita());
}

void TDFeReportFortes::AjustarFiltroPDF(TFiltroPDF& filtro, const RIDOzDFeReport& config, const QString& AFile)
{
    QString arquivo = AFile.trimmed();
    if (arquivo.isEmpty()) throw Exception(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    QString pasta, nome;
    separar(arquivo, pasta, nome);
    if (pasta.isEmpty()) {
        // A bare name goes to the data folder, not to PathPDF; callers wanting the configured
        // folder must pass it in AFile.
        arquivo = QDir(platform::dataDir()).filePath(nome);
    } else {
        arquivo = pasta + nome;
        QString semBarra = pasta;
        // The root folder "/" keeps its only character; otherwise the path would become empty.
        if (semBarra.size() > 1 && semBarra.endsWith(QLatin1Char('/'))) semBarra.chop(1);
        if (!QDir().mkpath(semBarra) || !QFileInfo(semBarra).isDir())
            throw Exception(QStringLiteral("Erro ao gerar PDF. Diretório: %1 não pode ser criado").arg(semBarra));
    }
    filtro.ShowProgress = config.MostraStatus;
    filtro.FileName = arquivo;
}

void TDFeReportFortes::AjustarFiltroStream(TFiltroPDF& filtro, const RIDOzDFeReport& config)
{
    filtro.ShowProgress = config.MostraStatus;
}

namespace {

bool formatoPermitido(const QByteArray& d)
{
    return d.startsWith("\x89PNG\r\n\x1a\n") || d.startsWith("\xFF\xD8\xFF") || d.startsWith("BM");
}

// Tests run from cheapest to dearest, and the dimensions are read before the pixels are decoded,
// so an oversized picture is refused without allocating it. imagem changes only on success.
bool decodificar(QImage& imagem, const QByteArray& dados)
{
    if (dados.size() > TDFeReportFortes::kTamanhoMaximoLogo || !formatoPermitido(dados)) return false;
    QBuffer buf;
    buf.setData(dados);
    buf.open(QIODevice::ReadOnly);
    QImageReader leitor(&buf);
    leitor.setDecideFormatFromContent(true);
    const QByteArray formato = leitor.format().toLower();
    if (formato != "png" && formato != "jpeg" && formato != "jpg" && formato != "bmp") return false;
    const QSize tam = leitor.size();
    // The qint64 conversion comes before the product, which could overflow an int. 5000 x 5000 is
    // exactly the limit and passes; 5001 x 5000 doesn't.
    if (!tam.isValid() || qint64(tam.width()) * tam.height() > TDFeReportFortes::kPixelsMaximoLogo) return false;
    QImage img = leitor.read();
    if (img.isNull()) return false;
    imagem = std::move(img);
    return true;
}

}  // namespace

bool TDFeReportFortes::CarregarLogo(QImage& imagem, const QByteArray& ALogo)
{
    // Cleared first so that each false result leaves a null image, never the previous logo.
    imagem = QImage();
    if (ALogo.trimmed().isEmpty()) return false;
    // a file name is short text without control bytes
    if (ALogo.size() < 4096 && !ALogo.contains('\0') && !formatoPermitido(ALogo)) {
        const QString nome = QString::fromUtf8(ALogo.trimmed());
        const QFileInfo fi(nome);
        // Text that names no existing file falls through to the decoder below, which refuses it
        // for lacking a picture signature.
        if (fi.isFile()) {
            QFile f(nome);
            if (fi.size() > kTamanhoMaximoLogo || !f.open(QIODevice::ReadOnly)) return false;
            if (decodificar(imagem, f.readAll())) return true;
            imagem = QImage();
            return false;
        }
    }
    if (decodificar(imagem, ALogo)) return true;
    imagem = QImage();
    return false;
}

void TDFeReportFortes::DiminuirFonteSeNecessario(report::Item& memo, int TamanhoMinimo)
{
    report::Fonte f = memo.fonte;
    // Sizes in pixels become points at 96 per inch, so 16 pixels are 12 points. pixels is then
    // zeroed so that the reduced pontos is the size in force.
    if (f.pixels > 0) {
        f.pontos = f.pixels * 72.0 / 96.0;
        f.pixels = 0;
    }
    const double piso = std::max(1, TamanhoMinimo);
    const QString texto = memo.texto;
    // Goes down one point at a time and stops at the floor: from 9.5 with a floor of 8 it tries
    // 9.5 and 8.5, then settles on 8, even if the text is still too wide. A font already at or
    // below the floor keeps its size.
    while (f.pontos > piso) {
        if (memo.ret.width() >= report::larguraTexto(texto, f)) break;
        f.pontos = std::max(piso, f.pontos - 1);
    }
    memo.fonte = f;
}

namespace {

QString arrumar(const QString& texto, int n)
{
    QString t = texto.left(n);
    if (!t.contains(QLatin1Char('|'))) return t.leftJustified(n, QLatin1Char(' '));
    t = t.trimmed();
    const int k = int(t.count(QLatin1Char('|')));
    const int L = int(t.size());
    // Spreads the spaces over the k bars so that the result has n characters. For "A|B|C" and n =
    // 10, k is 2 and L is 5, so q is 3 and r is 1: the first bar becomes 3 spaces and the last 4.
    // k can't be zero, as text without bars returned above.
    const int q = std::max(0, (n + k - L) / k);
    const int r = std::max(0, n + k - L - k * q);
    QString out;
    int i = 0;
    for (QChar c : t) {
        if (c != u'|') { out += c; continue; }
        ++i;
        out += QString(q + (r >= k - i + 1 ? 1 : 0), QLatin1Char(' '));
    }
    return out;
}

}  // namespace

QString TDFeReportFortes::EspacejarTextoGrafico(const QString& AText, double AWidth, const report::Fonte& AFonte)
{
    // The widest spacing that still fits: the first length that fills the width, less one. Each
    // length one more puts one more space into a run of spaces, so the width only grows with the
    // length and the first that fills is found by doubling and halving instead of one by one.
    const int inicio = int(AText.size()) + 1;
    const int limite = inicio + 1999;  // a width no text can fill stops here
    const auto enche = [&](int n) { return n >= limite || report::larguraTexto(arrumar(AText, n), AFonte) >= AWidth; };
    int abaixo = inicio - 1, acima = inicio; // abaixo does not fill (or is the start), acima is tried
    // Steps of 1, 2, 4 try inicio, then 1, 3 and 7 beyond it. The cap at limite, where enche is
    // true by definition, guarantees an end.
    for (int passo = 1; !enche(acima); passo *= 2) {
        abaixo = acima;
        acima = std::min(limite, acima + passo);
    }
    // acima fills and abaixo doesn't until they are neighbours. If inicio + 5 is the first to
    // fill, the bounds 3 and 7 narrow to 4 and 5, and the result has inicio + 4 characters.
    while (acima - abaixo > 1) {
        const int meio = abaixo + (acima - abaixo) / 2;
        (enche(meio) ? acima : abaixo) = meio;
    }
    return arrumar(AText, acima - 1);
}

void TDFeReportFortes::AjustarLogo(report::Item& imagem, const TExpandeLogoMarcaConfig& config)
{
    // Dimensionar wins when both flags are set; with neither, the picture is centred.
    imagem.ajuste = config.Dimensionar ? report::AjusteImagem::Proporcional
                    : config.Esticar   ? report::AjusteImagem::Esticar
                                       : report::AjusteImagem::Centralizar;
    // One value of 1 or more replaces the whole rectangle, zeros included, so width and height
    // must be set along with any position.
    if (config.Altura >= 1 || config.Esquerda >= 1 || config.Topo >= 1 || config.Largura >= 1)
        imagem.ret = QRectF(config.Esquerda, config.Topo, config.Largura, config.Altura);
}

report::ResultadoSaida TDFeReportFortes::Imprimir(report::Relatorio& relatorio, const RIDOzDFeReport& config)
{
    report::ConfiguracaoSaida saida;
    AjustarReport(saida, config);
    report::ResultadoSaida r = report::executar(relatorio, saida);
    if (!r.erro.isEmpty()) throw Exception(r.erro);
    return r;
}

QString TDFeReportFortes::ExportarPDF(report::Relatorio& relatorio, RIDOzDFeReport& config, const QString& AFile)
{
    TFiltroPDF filtro;
    // Runs first, so a missing name or a folder that can't be created throws before the layout
    // runs.
    AjustarFiltroPDF(filtro, config, AFile);
    report::ConfiguracaoSaida saida;
    AjustarReport(saida, config);
    // These must follow AjustarReport, which copies the component's preview and dialog choices; an
    // export shows neither.
    saida.mostraSetup = false;
    saida.mostraPreview = false;
    saida.mostraStatus = filtro.ShowProgress;
    saida.arquivoPdf = filtro.FileName;
    const report::ResultadoSaida r = report::executar(relatorio, saida);
    if (!r.erro.isEmpty()) throw Exception(QStringLiteral("Erro ao gerar PDF. %1").arg(r.erro));
    // Recorded only after success, so a failed export leaves the previous ArquivoPDF in place.
    config.DefinirArquivoPDF(filtro.FileName);
    return filtro.FileName;
}
