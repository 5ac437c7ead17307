// The customer's address on a map.
#include "registries/consultas/mapa.h"

#include "platform/settings.h"

#include <QDesktopServices>

namespace registries {

// For example "Campinas", "SP", "Rua A" and "10" give "Campinas,SP,Rua A,10". Without a street the
// number is dropped too, giving "Campinas,SP".
QString EnderecoMapa(const QString& cidade, const QString& uf, const QString& rua, const QString& numero)
{
    QString r = cidade.trimmed();
    if (!uf.trimmed().isEmpty()) r += QLatin1Char(',') + uf.trimmed();
    if (!rua.trimmed().isEmpty()) r += QLatin1Char(',') + rua.trimmed() + QLatin1Char(',') + numero.trimmed();
    return r;
}

QUrl UrlMapa(const QString& modelo, const QString& endereco)
{
    // Commas stay as they are because they separate the address parts; a space becomes %20. The
    // encoded text is plain ASCII, so Latin-1 loses nothing.
    const QString codificado = QString::fromLatin1(QUrl::toPercentEncoding(endereco, ","));
    QString url = modelo.trimmed();
    const QString marca = QStringLiteral("{endereco}");
    if (url.contains(marca)) url.replace(marca, codificado);
    else url += codificado;
    // Strict parsing does not repair a malformed template, so AbrirMapa can refuse it by isValid.
    return QUrl(url, QUrl::StrictMode);
}

// Returns a reference to one shared function object: assigning to it changes the opener for every
// later AbrirMapa call.
std::function<bool(const QUrl&)>& AbridorMapa()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}

bool AbrirMapa(const QVariantMap& cliente, platform::Interlocutor& quem)
{
    const QString modelo = platform::Settings::value(kGrupoMapa, kChaveModeloMapa).toString();
    if (modelo.trimmed().isEmpty()) {
        quem.alerta(QStringLiteral("O endereço do mapa não está configurado (Mapa/ModeloEndereco)."));
        return false;
    }
    const QUrl url = UrlMapa(modelo, EnderecoMapa(cliente.value(QStringLiteral("nome_cidade")).toString(),
                                                  cliente.value(QStringLiteral("nome_estado")).toString(),
                                                  cliente.value(QStringLiteral("endereco")).toString(),
                                                  cliente.value(QStringLiteral("numero")).toString()));
    const auto& abrir = AbridorMapa();
    // Validity is tested first, so an invalid URL reaches neither opener.
    if (!url.isValid() || !(abrir ? abrir(url) : QDesktopServices::openUrl(url))) {
        quem.alerta(QStringLiteral("Não foi possível abrir o mapa no navegador."));
        return false;
    }
    return true;
}

}  // namespace registries
