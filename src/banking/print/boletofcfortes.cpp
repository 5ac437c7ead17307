#include "banking/print/boletofcfortes.h"

#include "banking/core/boleto.h"
#include "banking/print/conteudo.h"
#include "banking/print/layouts/declaracao.h"
#include "platform/gravacao_inteira.h"
#include "platform/exception.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {

constexpr double kLarguraBarrasFortes = 316;

using namespace LayoutsBoleto;

// What the items of one run read: the fields of each printed title, by row.
struct ExecucaoBoletoFortes {
    std::vector<CamposBoleto> campos;
};

const CamposBoleto &camposDaLinhaFortes(const ExecucaoBoletoFortes &e, const std::function<QVariant(const QString &)> &campo)
{
    return e.campos.at(size_t(campo(QStringLiteral("linha")).toInt()));
}

bool temLayoutFortes(const std::vector<RIDOzBolLayOut> &lista, RIDOzBolLayOut membro)
{
    return std::find(lista.begin(), lista.end(), membro) != lista.end();
}

report::Fonte fonteFortes(double px, bool negrito, const char *familia = nullptr)
{
    report::Fonte f;
    if (familia) f.familia = QString::fromLatin1(familia);
    f.pixels = px;
    f.negrito = negrito;
    return f;
}

}  // namespace

LayoutsBoleto::AlturasCaixa LayoutsBoleto::AlturasDaCaixa(const Caixa &c)
{
    AlturasCaixa a;
    a.px = c.px;
    // A box shorter than a caption over its content (the thermal roll's rows) shares its height: the
    // caption takes 42 % of it, the content the rest, no font taller than its part, so nothing is
    // printed on or under the box's bottom rule.
    // (a caption alone measures by the content its row is made for: `px`)
    if (c.legenda && c.h < a.topo + c.px + 1) {
        a.curta = true;
        a.legenda = c.h * 0.42;
        a.pxLegenda = std::min(8.0, a.legenda - 0.5);
        a.topo = a.legenda + 0.5;
        if (c.campo) a.px = std::min(c.px, c.h - a.topo - 1);
    }
    return a;
}

namespace {

void declararCaixaFortes(report::Banda &banda, const Caixa &c, const std::shared_ptr<ExecucaoBoletoFortes> &exec)
{
    const QString nome = QString::fromUtf8(c.nome);
    const AlturasCaixa a = AlturasDaCaixa(c);
    if (c.legenda) {
        if (c.moldura) banda.retangulo(nome + QStringLiteral("_moldura"), QRectF(c.x, c.y, c.w, c.h), 0.5);
        banda.texto(nome + QStringLiteral("_legenda"), QRectF(c.x + 2, c.y + 1, c.w - 4, a.legenda), QString::fromUtf8(c.legenda),
                    fonteFortes(a.pxLegenda, false));
    }
    if (!c.campo) return;
    const double topo = c.legenda ? a.topo : 0;
    report::Item it;
    it.tipo = c.memo ? report::TipoItem::Memo : report::TipoItem::Texto;
    it.nome = nome;
    it.ret = QRectF(c.x + 2, c.y + topo, c.w - 4, c.h - topo - (c.legenda ? 1 : 0));
    it.fonte = fonteFortes(c.legenda ? a.px : c.px, c.negrito, c.familia);
    it.alinhamento = c.alinhamento;
    const Campo campo = c.campo;
    const int abaixo = c.comprimentoAbaixoDe, desde = c.comprimentoDesde;
    it.antesImprimir = [exec, campo, abaixo, desde](report::ContextoItem &ctx) {
        ctx.texto = camposDaLinhaFortes(*exec, ctx.campo).*campo;
        if ((abaixo > 0 && ctx.texto.size() >= abaixo) || (desde > 0 && ctx.texto.size() < desde)) ctx.visivel = false;
    };
    banda.adicionar(std::move(it));
}

report::Relatorio *montarRelatorioFortes(report::Relatorio &r, const Layout &layout, RIDOzBoletoFCClass &fc,
                                         const std::shared_ptr<report::VisaoDados> &dados,
                                         const std::shared_ptr<ExecucaoBoletoFortes> &exec, const QImage &logo, bool cip)
{
    r.papel = layout.papel;
    r.setDados(dados);
    if (layout.nomeSoftwareHouse && !fc.SoftwareHouse.isEmpty()) {
        report::Banda &sw = r.adicionarBanda(report::PapelBanda::CabecalhoPagina, QStringLiteral("SoftwareHouse"), 0);
        const double alturaUtil =
            report::mm(layout.papel.tamanhoMm.height() - layout.papel.margemSuperior - layout.papel.margemInferior);
        report::Item &it = sw.texto(QString::fromLatin1(layout.nomeSoftwareHouse),
                                    QRectF(-report::mm(layout.papel.margemEsquerda) + 1, 0, 12, alturaUtil), fc.SoftwareHouse,
                                    fonteFortes(9, false), report::Alinhamento::Centro);
        it.rotacao = 90;
    }
    report::Banda &registro = r.adicionarBanda(report::PapelBanda::Detalhe, QStringLiteral("Registro"), 0);
    registro.dados = dados;
    const RIDOzBolLayOut membro = fc.LayOut;
    const double modulo = layout.moduloBarras;
    for (const Banda &d : layout.bandas) {
        if (!d.layouts.empty() && !temLayoutFortes(d.layouts, membro)) continue;
        report::Banda &b = r.adicionarBanda(report::PapelBanda::SubDetalhe, QString::fromUtf8(d.nome), d.altura);
        b.dados = dados;
        b.campoMestre = QStringLiteral("linha");
        b.campoDetalhe = QStringLiteral("linha");
        b.novaPaginaDepois = d.novaPaginaDepois;
        if (d.soComVerso)
            b.antesImprimir = [exec](report::ContextoBanda &ctx) { return camposDaLinhaFortes(*exec, ctx.campo).verso; };
        for (const Regua &g : d.reguas)
            b.linha(QStringLiteral("regua%1").arg(b.itens().size()), QPointF(g.x1, g.y1), QPointF(g.x2, g.y2), g.espessura);
        for (const Rotulo &t : d.textos)
            b.texto(QString::fromUtf8(t.nome), QRectF(t.x, t.y, t.w, t.h), QString::fromUtf8(t.texto), fonteFortes(t.px, t.negrito),
                    t.alinhamento);
        for (const Caixa &c : d.caixas)
            if (!c.soCip || cip) declararCaixaFortes(b, c, exec);
        for (const Figura &f : d.figuras) {
            const QString nome = QString::fromUtf8(f.nome);
            const QRectF ret(f.x, f.y, f.w, f.h);
            switch (f.tipo) {
            case Imagem::LogoBanco:
                if (!logo.isNull()) b.imagem(nome, ret, logo);
                break;
            case Imagem::LogoEmpresa: {
                report::Item &it = b.imagem(nome, ret, QImage());
                it.campoImagem = QStringLiteral("logoemp");
                break;
            }
            case Imagem::QrPix:
                if (!temLayoutFortes(d.semQrNosLayouts, membro)) b.qrCode(nome, ret, QStringLiteral("emv"));
                break;
            case Imagem::CodigoBarras: {
                // The layouts' barcode box: 316 `modulo`s across (80.3 mm at one pixel a module),
                // the pattern scaled into it whatever its ratio.
                const double largura = kLarguraBarrasFortes * modulo;
                b.codigoBarras(nome, QRectF(f.x, f.y, largura, f.h), report::TipoCodigoBarras::ItfBoleto, QStringLiteral("codigobarras"));
                break;
            }
            }
        }
    }
    return &r;
}

}  // namespace

report::Documento RIDOzBoletoFCFortes::Preparar()
{
    RIDOzBoleto &boleto = *VIRaBoleto();
    const TListadeBoletos &lista = boleto.ListadeBoletos();
    std::vector<int> indices;
    if (IndiceImprimirIndividual >= 0) {
        if (IndiceImprimirIndividual >= lista.Count())
            throw Exception(QStringLiteral("Título %1 não está na Lista de Boletos").arg(IndiceImprimirIndividual));
        indices.push_back(IndiceImprimirIndividual);
    } else {
        for (int i = 0; i < lista.Count(); ++i) indices.push_back(i);
    }
    const QDate hoje = Hoje ? Hoje() : QDate::currentDate();
    auto exec = std::make_shared<ExecucaoBoletoFortes>();
    auto dados = std::make_shared<report::VisaoDados>(
        QStringList{QStringLiteral("linha"), QStringLiteral("indice"), QStringLiteral("codigobarras"), QStringLiteral("emv"),
                    QStringLiteral("logoemp")});
    exec->campos.reserve(indices.size());
    for (size_t k = 0; k < indices.size(); ++k) {
        exec->campos.push_back(MontarCamposBoleto(*this, boleto, indices[k], hoje));
        const CamposBoleto &c = exec->campos.back();
        dados->adicionar({int(k), indices[k], c.codigoBarras, c.emv, c.logoEmpresa});
    }
    QImage logo;
    CarregaLogo(logo, boleto.Banco().Numero());
    report::Relatorio r;
    r.titulo = TituloRelatorio();
    const int tipo = boleto.Banco().TipoCobranca();
    montarRelatorioFortes(r, LayoutDoMembro(LayOut), *this, dados, exec, logo, tipo == cobBradesco || tipo == cobBradescoSICOOB);
    try {
        return report::gerar(r);
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Não foi possível preparar as páginas dos boletos: ") + e.Message());
    }
}

void RIDOzBoletoFCFortes::Imprimir()
{
    RIDOzBoletoFCClass::Imprimir();
    ImprimirInternal(nullptr);
}

void RIDOzBoletoFCFortes::Imprimir(QIODevice *stream)
{
    RIDOzBoletoFCClass::Imprimir(stream);
    if (Filtro != fiPDF) throw Exception(QStringLiteral("Impressão por Stream apenas para o Filtro PDF."));
    ImprimirInternal(stream);
}

namespace {

void gravarArquivoFortes(const QString &caminho, const QByteArray &bytes)
{
    if (!platform::GravarInteiro(caminho, bytes))
        throw Exception(QStringLiteral("Não foi possível gravar \"%1\". Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.").arg(caminho));
}

QString semExtensaoFortes(const QString &caminho)
{
    const QFileInfo fi(caminho);
    return fi.suffix().isEmpty() ? caminho : caminho.left(caminho.size() - fi.suffix().size() - 1);
}

}  // namespace

void RIDOzBoletoFCFortes::ImprimirInternal(QIODevice *stream)
{
    setArquivosGerados({});
    if (Filtro == fiPDF) checarSenhaPdf();
    report::Documento doc = Preparar();
    RIDOzBoleto &boleto = *VIRaBoleto();
    switch (Filtro) {
    case fiNenhum: {
        report::ConfiguracaoSaida cfg;
        cfg.mostraSetup = MostrarSetup;
        cfg.mostraStatus = MostrarProgresso;
        cfg.mostraPreview = MostrarPreview;
        if (!TituloPreview.isEmpty()) cfg.tituloPreview = TituloPreview;
        cfg.trabalho.impressora = PrinterName;
        cfg.trabalho.copias = NumCopias() > 0 ? NumCopias() : 1;
        cfg.trabalho.titulo = QStringLiteral("boleto ") + boleto.Banco().Nome();
        if (MostrarPreview) doc.titulo.clear();
        const report::ResultadoSaida r = report::executar(std::move(doc), cfg);
        if (!r.erro.isEmpty()) throw Exception(QStringLiteral("Não foi possível imprimir os boletos: ") + r.erro);
        return;
    }
    case fiPDF: {
        if (stream) {
            const QByteArray pdf = report::pdfEmBytes(doc);
            if (pdf.isEmpty()) throw Exception(QStringLiteral("Não foi possível gerar o PDF dos boletos"));
            if (stream->write(pdf) != pdf.size())
                throw Exception(QStringLiteral("Não foi possível gravar o PDF: %1").arg(stream->errorString()));
            return;
        }
        QString erro;
        // the export's reason names the file and what to check
        if (!report::exportarPdf(doc, NomeArquivo(), &erro)) throw Exception(erro);
        setArquivosGerados({NomeArquivo()});
        return;
    }
    case fiHTML:
        gravarArquivoFortes(NomeArquivo(), HtmlDasPaginasBoleto(doc));
        setArquivosGerados({NomeArquivo()});
        return;
    case fiJPG: {
        setNomeArquivo(semExtensaoFortes(NomeArquivo()));
        const QString base = NomeArquivo();
        QStringList arquivos;
        for (int i = 0; i < doc.quantidadePaginas(); ++i) {
            const report::PaginaModelo &pg = doc.paginas[size_t(i)];
            QImage img(qRound(report::mm(pg.tamanhoMm.width())), qRound(report::mm(pg.tamanhoMm.height())), QImage::Format_ARGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                report::pintarPagina(p, pg);
            }
            const QString arquivo = base + QString::number(i + 1).rightJustified(3, u'0') + QStringLiteral(".jpeg");
            if (!img.save(arquivo, "JPEG", 100)) throw Exception(QStringLiteral("Não foi possível gravar \"%1\"").arg(arquivo));
            arquivos << arquivo;
        }
        setArquivosGerados(arquivos);
        return;
    }
    }
}
