// Slips by e-mail through the mail interface, with a print engine stand-in that writes its file.
#include "bancoteste.h"

#include <QBuffer>
#include <QImage>

namespace {

// Records what EnviarEmail hands to the mail interface instead of sending it. Clear empties the
// recorded message but leaves enviados and html alone, so the send count runs over every call of
// one test.
class CarteiroGravadorEmail : public ServicoEmailBoleto {
public:
    QStringList para, copias, anexos, eventos;
    QString assunto, corpo, alternativo;
    bool html = true;
    int enviados = 0;
    void Clear() override { para.clear(); copias.clear(); anexos.clear(); assunto.clear(); corpo.clear(); alternativo.clear(); eventos << "clear"; }
    void AddAddress(const QString &e) override { para << e; }
    void AddCC(const QString &e) override { copias << e; }
    void setSubject(const QString &s) override { assunto = s; }
    bool IsHTML() const override { return html; }
    void setBody(const QString &b) override { corpo = b; }
    void setAltBody(const QString &b) override { alternativo = b; }
    void ClearAttachments() override { anexos.clear(); }
    // One string per attachment keeps path, shown name and the inline mark together, e.g.
    // "<dir>/nota.xml|nota.xml|inline"; without inLine the last part is absent.
    void AddAttachment(const QString &c, const QString &d, bool inLine) override { anexos << c + u'|' + d + (inLine ? "|inline" : ""); }
    void Send() override { ++enviados; }
};

class MotorArquivoEmail : public RIDOzBoletoFCClass {
public:
    bool escrever = true;
    QByteArray conteudo = "%PDF-1.4 boletos";
    QList<int> pedidos;
    // The base class runs first and NomeArquivo() is read after it, so the file written is the one
    // the engine settled on for this print, such as boletos_123.pdf for a single title.
    void Imprimir() override
    {
        RIDOzBoletoFCClass::Imprimir();
        gravar(NomeArquivo());
    }
    // The stream form ignores escrever: conteudo goes to the device in each call that the base
    // class lets through.
    void Imprimir(QIODevice *s) override
    {
        RIDOzBoletoFCClass::Imprimir(s);
        pedidos << IndiceImprimirIndividual;
        s->write(conteudo);
    }
    // The index is noted even when escrever is false; only the write is skipped, which leaves the
    // disk as it was. WriteOnly truncates, so an empty conteudo gives a file of zero bytes, not a
    // missing one.
    void gravar(const QString &c)
    {
        pedidos << IndiceImprimirIndividual;
        if (escrever) {
            QFile f(c);
            f.open(QIODevice::WriteOnly);
            f.write(conteudo);
        }
    }
};

struct CenarioEmail {
    QTemporaryDir dir;
    BoletoTeste bt;
    CarteiroGravadorEmail mail;
    MotorArquivoEmail motor;
    // The component is given the addresses of sibling members, so the scenario has to stay in
    // place while it is used.
    CenarioEmail()
    {
        motor.setNomeArquivo(dir.filePath(QStringLiteral("boletos.pdf")));
        bt.boleto.MAIL = &mail;
        bt.boleto.setVIRaBoletoFC(&motor);
        bt.titulo();
    }
    // Turns a refusal into its message and a completed send into an empty string, so tests compare
    // with QString() for success. Anything other than Exception still escapes.
    QString enviar(const QString &para, const QString &assunto = QStringLiteral("Boletos"), const QStringList &anexos = {},
                   const QString &cc = {}, bool pdf = true, const QStringList *msg = nullptr)
    {
        try {
            bt.boleto.EnviarEmail(para, assunto, anexos, cc, pdf, msg);
        } catch (const Exception &e) {
            return e.Message();
        }
        return {};
    }
};

TEST(Email, RecipientsCopiesAndAttachments)
{
    CenarioEmail c;
    QFile extra(c.dir.path() + QStringLiteral("/nota.xml"));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("<nfe/>");
    extra.close();
    const QStringList msg = {QStringLiteral("<p>Segue o <b>boleto</b></p>"), QStringLiteral("Obrigado")};
    // With ";" present the comma inside the quoted name does not split it, and the trailing ";"
    // adds no empty recipient: two addresses come out. The copies have no ";", so their comma
    // separates them.
    ASSERT_EQ(c.enviar(QStringLiteral("a@x.com.br; \"Silva, José\" <b@x.com.br>;"), QStringLiteral("Boletos de maio"),
                       {extra.fileName()}, QStringLiteral("c@x.com.br,d@x.com.br"), true, &msg), QString());
    EXPECT_EQ(c.mail.para, (QStringList{QStringLiteral("a@x.com.br"), QString::fromUtf8("\"Silva, José\" <b@x.com.br>")}));
    EXPECT_EQ(c.mail.copias, (QStringList{QStringLiteral("c@x.com.br"), QStringLiteral("d@x.com.br")}));
    EXPECT_EQ(c.mail.assunto, "Boletos de maio");
    // Message lines are joined with CRLF, and the alternative body is the same text with its tags
    // removed.
    EXPECT_EQ(c.mail.corpo, "<p>Segue o <b>boleto</b></p>\r\nObrigado");
    EXPECT_EQ(c.mail.alternativo, "Segue o boleto\r\nObrigado");
    ASSERT_EQ(c.mail.anexos.size(), 2);
    // The generated PDF goes ahead of the caller's own attachments, each shown under its bare file
    // name.
    EXPECT_EQ(c.mail.anexos[0], c.dir.path() + QStringLiteral("/boletos.pdf|boletos.pdf|inline"));
    EXPECT_EQ(c.mail.anexos[1], extra.fileName() + QStringLiteral("|nota.xml|inline"));
    EXPECT_EQ(c.mail.enviados, 1);

    // Split at "," when there is no ";"; one title through the engine's index.
    c.motor.IndiceImprimirIndividual = 0;
    ASSERT_EQ(c.enviar(QStringLiteral("a@x.com.br,b@x.com.br")), QString());
    // Two, not four: the addresses of the first message must be cleared before the second is
    // filled in.
    EXPECT_EQ(c.mail.para.size(), 2);
    EXPECT_TRUE(c.mail.anexos[0].contains(QStringLiteral("boletos_123.pdf")));
    // With pdf false the attachment is boletos.html although the engine is set to boletos.pdf. A
    // mailer not in HTML mode gets no body, even though msg is passed.
    c.mail.html = false;
    ASSERT_EQ(c.enviar(QStringLiteral("a@x.com.br"), QStringLiteral("HTML"), {}, {}, false, &msg), QString());
    EXPECT_TRUE(c.mail.anexos[0].contains(QStringLiteral("boletos.html")));
    EXPECT_TRUE(c.mail.corpo.isEmpty());
}

TEST(Email, RefusedBeforeAnythingIsSent)
{
    CenarioEmail c;
    // Each row spoils one field and trecho is a piece of the message expected for it. A line break
    // in an address or subject would start a new mail header, here a Bcc.
    struct Caso { const char *para, *assunto, *cc, *trecho; } casos[] = {
        {"a@x.com.br\r\nBcc: todos@x.com", "Boletos", "", "caractere de controle"},
        {"a@x.com.br", "Boletos\r\nBcc: todos@x.com", "", "assunto"},
        {"a@x.com.br", "Boletos", "c@x.com\n", "caractere de controle"},
        {"", "Boletos", "", "destinatário"},
    };
    for (const Caso &k : casos) {
        const QString m = c.enviar(QString::fromLatin1(k.para), QString::fromLatin1(k.assunto), {}, QString::fromLatin1(k.cc));
        EXPECT_TRUE(m.contains(QString::fromUtf8(k.trecho))) << k.para << " -> " << m;
    }
    EXPECT_TRUE(c.enviar(QStringLiteral("a@x.com.br"), QStringLiteral("x"), {QStringLiteral("/nao/existe.pdf")}).contains(QString::fromUtf8("Anexo não encontrado")));
    // A PDF the engine did not write in this call: missing, empty or stale.
    c.motor.escrever = false;
    // This case has to precede those that write boletos.pdf, since it needs the folder to have no
    // such file yet.
    EXPECT_TRUE(c.enviar(QStringLiteral("a@x.com.br")).contains(QString::fromUtf8("não existe")));
    c.motor.escrever = true;
    c.motor.conteudo.clear();
    EXPECT_TRUE(c.enviar(QStringLiteral("a@x.com.br")).contains(QString::fromUtf8("vazio")));
    c.motor.conteudo = "%PDF";
    // Writes a non-empty file outside any send and dates it an hour back, so that with escrever
    // off only its age can be the reason for refusal.
    c.motor.gravar(c.dir.filePath(QStringLiteral("boletos.pdf")));
    QFile velho(c.dir.path() + QStringLiteral("/boletos.pdf"));
    ASSERT_TRUE(velho.open(QIODevice::ReadWrite));
    ASSERT_TRUE(velho.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    velho.close();
    c.motor.escrever = false;
    EXPECT_TRUE(c.enviar(QStringLiteral("a@x.com.br")).contains(QString::fromUtf8("não foi gerado agora")));
    // The one recorder served every attempt above, so zero means none of them got as far as Send.
    EXPECT_EQ(c.mail.enviados, 0);

    // Neither mailer nor engine is linked here, and each call has to throw rather than do nothing.
    RIDOzBoleto sem;
    EXPECT_THROW(sem.EnviarEmail(QStringLiteral("a@x"), QStringLiteral("x"), {}, {}, true), Exception);
    EXPECT_THROW(sem.GerarPDF(), Exception);
    EXPECT_THROW(sem.Imprimir(), Exception);
}

TEST(Impressao, ThroughTheLinkedEngine)
{
    CenarioEmail c;
    EXPECT_EQ(QFileInfo(c.bt.boleto.GerarPDF()).fileName(), "boletos.pdf");
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    c.bt.boleto.GerarPDF(0, pdf);
    EXPECT_EQ(pdf.data(), "%PDF-1.4 boletos");
    EXPECT_EQ(QFileInfo(c.bt.boleto.ListadeBoletos()[0]->GerarPDF()).fileName(), "boletos_123.pdf");

    RIDOzTitulo &t = *c.bt.boleto.ListadeBoletos()[0];
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::red);
    t.ArquivoLogoEmp = c.dir.filePath(QStringLiteral("logo.png"));
    QImage vazia;
    // The path is set but the file is not saved yet, so loading reports false; after the save the
    // same call fills the image at 4 by 3.
    EXPECT_FALSE(t.CarregaLogoEmp(vazia));
    ASSERT_TRUE(logo.save(t.ArquivoLogoEmp));
    EXPECT_TRUE(t.CarregaLogoEmp(vazia));
    EXPECT_EQ(vazia.size(), QSize(4, 3));
    // Printing title 0 borrows the engine's index. Starting from 3, a value unlike 0, shows that
    // the caller's setting is put back afterwards.
    c.motor.IndiceImprimirIndividual = 3;
    c.bt.boleto.Imprimir(0);
    EXPECT_EQ(c.motor.IndiceImprimirIndividual, 3);
    RIDOzBoleto nu;
    nu.setVIRaBoletoFC(&c.motor);
    try {
        nu.Imprimir();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Banco não definido, impossivel listar boleto"));
    }
    const auto ocorr = c.bt.boleto.GetOcorrenciasRemessa();
    ASSERT_EQ(ocorr.size(), 77u);
    // These positions pin the order of the list: an entry inserted before 47 would shift both
    // types.
    EXPECT_EQ(ocorr[47].Tipo, toRemessaNegativacaoSerasa);
    EXPECT_EQ(ocorr[47].Descricao, "Remessa Negativacao Serasa");
    EXPECT_EQ(ocorr[48].Tipo, toRemessaRegistrar);
    EXPECT_TRUE(ocorr[76].Descricao.isEmpty());
}

}  // namespace
